/*
 * Turns mouse drags and arrow keys on the handle into wanted strip heights, sent out as signals. A
 * press records where the pointer and the height started, moves report the start height plus the
 * distance travelled, and the release reports that the height has settled. The handle does not
 * resize anything itself: its owner has to pass the resulting height back through
 * setCurrentHeight(), or the next drag or key press starts from an old value.
 */
#include "ui/strip/StripResizeHandle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include <cmath>

namespace quillory {

StripResizeHandle::StripResizeHandle(QWidget* parent)
    : QWidget(parent)
{
    const QString title = QStringLiteral("Drag to resize the bottom carousel height");
    setObjectName(QStringLiteral("stripResizeHandle"));
    setToolTip(title);
    setAccessibleName(title);
    setFixedHeight(kHeight);
    setCursor(Qt::SizeVerCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_Hover);
}

void StripResizeHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    dragging_ = true;
    // Global coordinates are used because the handle itself moves as the strip grows; a position
    // within the widget would shift under the pointer.
    startY_ = event->globalPosition().y();
    startHeight_ = current_;
    event->accept();
}

// Each move is measured from the press, not from the previous move, so rounding does not add up. A
// press at y 500 with height 120, moved to y 470, asks for 150.
void StripResizeHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return QWidget::mouseMoveEvent(event);
    // Upwards is taller.
    Q_EMIT heightDragged(startHeight_ + int(std::lround(startY_ - event->globalPosition().y())));
    event->accept();
}

void StripResizeHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    Q_EMIT heightSettled();
    event->accept();
}

void StripResizeHandle::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        // One key press is a complete change, so the settled signal follows at once.
        Q_EMIT heightDragged(current_ + (event->key() == Qt::Key_Up ? kKeyStep : -kKeyStep));
        Q_EMIT heightSettled();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StripResizeHandle::paintEvent(QPaintEvent*)
{
    // Styled by the application style sheet.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

} // namespace quillory
