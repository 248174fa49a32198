#pragma once
// Draws a photo into a clip shape on an output canvas at print quality. A picture larger than
// it is drawn is first reduced to its drawn size with the Lanczos-3 filter, so no detail
// aliases (plain bilinear scaling of a far larger picture would). An unrotated photo is
// placed on whole pixels and copied without resampling; a rotated or enlarged one is
// resampled bilinearly near its own size. The clip's edges are antialiased.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

namespace quillory {

// Where a photo lands on the canvas: its picture is drawn `size` large, centred on `centre`,
// turned by `rotationDegrees` (clockwise, y down) and mirrored in its own axes.
struct PhotoPlacement {
    QPointF centre;
    QSizeF size;
    double rotationDegrees = 0;
    bool mirrorX = false;
    bool mirrorY = false;

    bool unrotated() const;
    // The drawn size in whole pixels, at least 1 × 1.
    QSize pixelSize() const;
};

// The picture as it is drawn for `drawnSize` (see PhotoPlacement::pixelSize): reduced with
// the Lanczos-3 filter when it is larger, else itself. Null when memory runs out.
QImage reducedForDrawing(const QImage& picture, QSize drawnSize);

// Fills `clip` (canvas coordinates) with the photo; the part of the clip the placed picture
// does not reach is left as it is.
void drawPhoto(QPainter& painter, const QImage& picture, const PhotoPlacement& placement, const QPainterPath& clip);

} // namespace quillory
