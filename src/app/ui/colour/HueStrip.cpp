/*
 * Maps a horizontal position or an arrow key to a hue and paints the result. Mouse input goes
 * through `pickAt`, keys through `wrapped`, and both end in `pick`, which stores the hue and emits
 * `picked`; `setHue` alone changes it silently. Painting and picking share `track`, so the
 * handle's centre lies under the pointer that chose it, except beyond the ends.
 */
#include "ui/colour/HueStrip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

constexpr double kHandleInset = 1;

double wrapped(double hue)
{
    // `fmod` keeps the sign of its first argument, so -1 stays -1 and needs the added turn to
    // become 359; 365 becomes 5.
    const double h = std::fmod(hue, 360.0);
    return h < 0 ? h + 360.0 : h;
}

} // namespace

HueStrip::HueStrip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("colourHue"));
    setAccessibleName(QStringLiteral("Hue"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeightPx);
    setMinimumWidth(120);
}

void HueStrip::setHue(double hue)
{
    // The upper bound stays just below 360, so the right end remains distinct from hue 0 at the
    // left end.
    hue_ = std::clamp(hue, 0.0, 359.999);
    update();
}

QRectF HueStrip::track() const
{
    // The handle is as wide as the strip is high and stays inside it.
    const double half = height() / 2.0;
    // At 224 by 16 pixels the track runs from 8 to 216. The minimum width of 1 keeps the division
    // in `pickAt` away from zero on a very narrow widget.
    return QRectF(half, 0, std::max(1.0, width() - 2 * half), height());
}

void HueStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF strip = QRectF(rect()).adjusted(0.5, 2.5, -0.5, -2.5);
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (strip.size() * dpr).toSize();
    // The rainbow does not depend on the hue, so moving the handle reuses the image; only a new
    // size in device pixels, from a resize or another screen scale, redraws it.
    if (cached_.size() != pixels) {
        cached_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        cached_.setDevicePixelRatio(dpr);
        QPainter fill(&cached_);
        QLinearGradient rainbow(0, 0, strip.width(), 0);
        // Seven stops lie 60 degrees apart; the last one uses hue 0 again, so the strip ends in
        // the red it began with.
        for (int i = 0; i <= 6; ++i)
            rainbow.setColorAt(i / 6.0, QColor::fromHsvF(i == 6 ? 0.0f : float(i / 6.0), 1.0f, 1.0f));
        fill.fillRect(QRectF(QPointF(0, 0), strip.size()), rainbow);
    }
    QPainterPath clip;
    clip.addRoundedRect(strip, strip.height() / 2, strip.height() / 2);
    painter.setClipPath(clip);
    painter.drawImage(strip.topLeft(), cached_);
    painter.setClipping(false);

    const QRectF bar = track();
    const QPointF centre(bar.left() + hue_ / 360.0 * bar.width(), height() / 2.0);
    const double radius = height() / 2.0 - kHandleInset;
    painter.setBrush(QColor::fromHsvF(float(hue_ / 360.0), 1.0f, 1.0f));
    // The dark outline is one pixel wider than the white one drawn over it on the same circle, so
    // half a pixel of it shows on either side.
    painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.35f), 3));
    painter.drawEllipse(centre, radius - 1, radius - 1);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(centre, radius - 1, radius - 1);
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.drawEllipse(centre, radius + 0.5, radius + 0.5);
    }
}

void HueStrip::pickAt(double x)
{
    const QRectF bar = track();
    // On a track from 8 to 216, x = 112 gives 104 / 208 = 0.5 and so 180 degrees. Positions beyond
    // the ends are held there, so a drag does not jump to the other side.
    pick(std::clamp((x - bar.left()) / bar.width(), 0.0, 1.0) * 360.0);
}

void HueStrip::pick(double hue)
{
    setHue(hue >= 360.0 ? 359.999 : std::max(0.0, hue));
    Q_EMIT picked(hue_);
}

void HueStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    pickAt(event->position().x());
}

void HueStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        pickAt(event->position().x());
}

void HueStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT pickFinished();
}

void HueStrip::keyPressEvent(QKeyEvent* event)
{
    const double step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        // Unlike a drag, the keys go round the circle: Left at 0 leads to 359.
        pick(wrapped(hue_ - step));
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        pick(wrapped(hue_ + step));
        break;
    default:
        return QWidget::keyPressEvent(event);
    }
    // Reached after an arrow key only, since the default branch has returned; each key press,
    // repeats included, counts as a finished pick.
    Q_EMIT pickFinished();
}

} // namespace quillory
