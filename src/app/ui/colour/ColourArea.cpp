/*
 * Paints the saturation and brightness field for one hue and turns pointer and key input into
 * picks. Mouse and keys both end in pick(), which stores the values clamped to [0, 1] and then
 * announces the stored ones. The setters repaint but emit nothing, so an owner can push values
 * back in without causing a loop. The gradient is cached as an image, and the marker is drawn over
 * it at each paint.
 */
#include "ui/colour/ColourArea.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quillory {

namespace {

constexpr double kRadius = 6;
constexpr double kMarkerRadius = 7;

} // namespace

ColourArea::ColourArea(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("colourArea"));
    setAccessibleName(QStringLiteral("Saturation and brightness"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    setMinimumSize(160, 120);
}

void ColourArea::setHue(double hue)
{
    if (hue == hue_)
        return;
    hue_ = hue;
    update();
}

void ColourArea::setSaturationValue(double saturation, double value)
{
    saturation_ = std::clamp(saturation, 0.0, 1.0);
    value_ = std::clamp(value, 0.0, 1.0);
    update();
}

QRectF ColourArea::field() const
{
    // Painting and picking share this rectangle, so the marker lands under the pointer. A 232 by
    // 152 widget has a field of 230 by 150.
    return QRectF(rect()).adjusted(1, 1, -1, -1);
}

void ColourArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = field();
    const qreal dpr = devicePixelRatioF();
    // The image is sized in device pixels but drawn in logical units: at a ratio of 2, a 230 by
    // 150 field gets a 460 by 300 image.
    const QSize pixels = (area.size() * dpr).toSize();
    // The gradient is redrawn only when the hue or the size changes.
    if (cached_.size() != pixels || cachedHue_ != hue_) {
        cached_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        cached_.setDevicePixelRatio(dpr);
        QPainter fill(&cached_);
        const QRectF local(QPointF(0, 0), area.size());
        // Three layers build the HSV field: the pure hue, white fading out to the right, then
        // black growing downwards. In the middle, for hue 0, red becomes (1, 0.5, 0.5) under the
        // white and (0.5, 0.25, 0.25) under the black, which is saturation 0.5 and value 0.5.
        fill.fillRect(local, QColor::fromHsvF(float(hue_ / 360.0), 1.0f, 1.0f));
        QLinearGradient toWhite(local.topLeft(), local.topRight());
        toWhite.setColorAt(0, QColor::fromRgbF(1, 1, 1, 1));
        toWhite.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
        fill.fillRect(local, toWhite);
        QLinearGradient toBlack(local.topLeft(), local.bottomLeft());
        toBlack.setColorAt(0, QColor::fromRgbF(0, 0, 0, 0));
        toBlack.setColorAt(1, QColor::fromRgbF(0, 0, 0, 1));
        fill.fillRect(local, toBlack);
        cachedHue_ = hue_;
    }
    QPainterPath clip;
    clip.addRoundedRect(area, kRadius, kRadius);
    painter.setClipPath(clip);
    painter.drawImage(area.topLeft(), cached_);
    // At a value of 0 or 1 the ring reaches over the field's edge, so the rounded clip must not
    // cut it.
    painter.setClipping(false);

    // The marker: a white ring with a dark edge reads on any colour.
    const QPointF at(area.left() + saturation_ * area.width(), area.top() + (1 - value_) * area.height());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.35f), 4));
    painter.drawEllipse(at, kMarkerRadius, kMarkerRadius);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(at, kMarkerRadius, kMarkerRadius);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.drawEllipse(at, kMarkerRadius + 3, kMarkerRadius + 3);
    }
}

void ColourArea::pickAt(QPointF position)
{
    const QRectF area = field();
    // In a 230 by 150 field, the point (116, 38.5) gives saturation 115 / 230 = 0.5 and value 1 -
    // 37.5 / 150 = 0.75. A drag beyond the field gives numbers outside [0, 1], which pick() clamps
    // to the edge.
    pick((position.x() - area.left()) / area.width(), 1 - (position.y() - area.top()) / area.height());
}

void ColourArea::pick(double saturation, double value)
{
    setSaturationValue(saturation, value);
    Q_EMIT picked(saturation_, value_);
}

void ColourArea::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pickAt(event->position());
}

void ColourArea::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        pickAt(event->position());
}

void ColourArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT pickFinished();
}

void ColourArea::keyPressEvent(QKeyEvent* event)
{
    const double step = event->modifiers() & Qt::ShiftModifier ? 0.1 : 0.01;
    switch (event->key()) {
    case Qt::Key_Left:
        pick(saturation_ - step, value_);
        break;
    case Qt::Key_Right:
        pick(saturation_ + step, value_);
        break;
    case Qt::Key_Up:
        pick(saturation_, value_ + step);
        break;
    case Qt::Key_Down:
        pick(saturation_, value_ - step);
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    // Each arrow press, auto-repeat included, counts as a finished pick; other keys have already
    // returned above.
    Q_EMIT pickFinished();
}

} // namespace quillory
