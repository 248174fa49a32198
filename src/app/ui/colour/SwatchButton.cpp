/*
 * Paints a round colour sample with a ring that depends on the button's state. The setters only
 * store a value and ask for a repaint; `paintEvent` picks the ring and leaves the sample to
 * `paintSwatch`.
 */
#include "ui/colour/SwatchButton.h"

#include "ui/Theme.h"
#include "ui/colour/SwatchPainting.h"

#include <QPainter>

namespace quillory {

SwatchButton::SwatchButton(const QString& colour, QWidget* parent)
    : QAbstractButton(parent)
    , colour_(colour)
{
    setToolTip(colour);
    setAccessibleName(colour);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kSizePx, kSizePx);
    setAttribute(Qt::WA_Hover);
}

void SwatchButton::setMarked(bool marked)
{
    if (marked_ == marked)
        return;
    marked_ = marked;
    // The ring is visible only, so the same state is also given to assistive tools as text.
    setAccessibleDescription(marked ? QStringLiteral("Current colour") : QString());
    update();
}

void SwatchButton::setTheme(ThemeName theme)
{
    theme_ = theme;
    update();
}

void SwatchButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    const bool emphasised = marked_ || hasFocus() || underMouse();
    if (emphasised) {
        // Mark and focus share the accent ring and take precedence over hovering, which gets the
        // muted one.
        const QColor ring = theme::color(theme_, marked_ || hasFocus() ? PaletteRole::Accent : PaletteRole::TextMuted);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(area.adjusted(1, 1, -1, -1));
    }
    // Round swatches, drawn inside the ring.
    const QRectF swatch = area.adjusted(4, 4, -4, -4);
    // An edge strong enough for swatches close to the panel's own background.
    QColor edge = theme::color(theme_, PaletteRole::TextMuted);
    edge.setAlphaF(0.7f);
    // The 24 px button less 4 px on each side leaves 16 px, and a radius of 8 makes that a circle.
    paintSwatch(painter, swatch, colour_, edge, swatch.width() / 2);
}

} // namespace quillory
