/*
 * Sorts the slider's valueChanged signal into dragChanged or stepped by two flags: dragging_, set
 * from a left press until endDrag(), and showing_, set during showValue(). Release and focus loss
 * both call endDrag(), which emits dragEnded once for each dragStarted.
 */
#include "ui/properties/LiveEditSlider.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace quillory {

LiveEditSlider::LiveEditSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setProperty("liveEdit", true);
    setPageStep(1);
    setSingleStep(1);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QSlider::valueChanged, this, &LiveEditSlider::announce);
}

void LiveEditSlider::showValue(int value)
{
    // setValue() emits valueChanged before it returns, so the flag need only cover this call.
    showing_ = true;
    setValue(value);
    showing_ = false;
}

void LiveEditSlider::announce(int value)
{
    if (showing_)
        return;
    if (dragging_)
        Q_EMIT dragChanged(value);
    else
        Q_EMIT stepped(value);
}

void LiveEditSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || dragging_)
        return QSlider::mousePressEvent(event);
    dragging_ = true;
    // Goes out before the handle moves, so that the jump below already counts as part of the drag.
    Q_EMIT dragStarted();
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    if (!handle.contains(event->position().toPoint())) {
        // A press on the track moves the handle under the pointer, where the drag goes on.
        const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
        // With a groove of 110 px and a handle of 10 px the span is 100; a press 55 px into the
        // groove gives position 50, the middle of the range.
        const int span = std::max(1, groove.width() - handle.width());
        const int position = int(event->position().x()) - groove.left() - handle.width() / 2;
        setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), std::clamp(position, 0, span), span));
    }
    QSlider::mousePressEvent(event);
}

void LiveEditSlider::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        endDrag();
}

void LiveEditSlider::focusOutEvent(QFocusEvent* event)
{
    QSlider::focusOutEvent(event);
    endDrag();
}

void LiveEditSlider::endDrag()
{
    if (!dragging_)
        return;
    dragging_ = false;
    Q_EMIT dragEnded();
}

} // namespace quillory
