#pragma once
// How a colour swatch is drawn wherever one shows (the colour button, the dialog's preview,
// the preset swatches): the colour in a rounded square with a thin edge that keeps light
// colours visible on light backgrounds. A colour text that does not parse shows a
// diagonal stroke.

#include <QColor>
#include <QRectF>

class QPainter;

namespace quillory {

void paintSwatch(QPainter& painter, const QRectF& area, const QString& colour, const QColor& edge, double radius);

} // namespace quillory
