#pragma once
// Shadows as a drawing canvas casts them: the shape filled with the shadow colour, blurred
// by a Gaussian whose standard deviation is half the blur, moved by the offset, and drawn
// beneath the shape. QPainter has no shadows; the blurred layer is made here.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

namespace quillory {

// Blurs the alpha channel of a Format_Alpha8 image in place: three box blurs that together
// approximate a Gaussian of standard deviation `sigma` (the SVG rule for the box sizes).
void blurAlpha(QImage& alpha, double sigma);

// Draws the shadow of `shape` (in the painter's current coordinates) filled opaque, tinted
// with `colour` (its alpha is the shadow's opacity). Nothing is drawn for a transparent
// colour.
void drawShapeShadow(QPainter& painter, const QPainterPath& shape, const QColor& colour, double blur, QPointF offset);

} // namespace quillory
