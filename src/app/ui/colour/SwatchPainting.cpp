/*
 * Draws a colour text as a filled, outlined shape, or as an empty one with a stroke when it does
 * not parse, and restores the caller's painter state.
 */
#include "ui/colour/SwatchPainting.h"

#include <QPainter>

namespace quillory {

void paintSwatch(QPainter& painter, const QRectF& area, const QString& colour, const QColor& edge, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill(colour);
    // Half the pen's width is taken off each side, so the edge stays within `area`.
    const QRectF inner = area.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(inner, radius, radius);
    if (!fill.isValid())
        painter.drawLine(inner.bottomLeft(), inner.topRight());
    painter.restore();
}

} // namespace quillory
