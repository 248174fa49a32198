#pragma once
// Draws a photo into a clip shape on an output canvas at print quality. The picture comes at
// its drawn size (reduced with the Lanczos-3 filter when the source was larger, so no detail
// aliases as plain bilinear scaling of a far larger picture would): an unrotated photo is
// placed on whole pixels and copied without resampling; a rotated or enlarged one is
// resampled bilinearly near its own size, its edges clamped. The clip's edges are
// antialiased. A canvas may be drawn in bands: each band takes only the picture rows it
// needs.

#include "output/PictureRows.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QTransform>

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

// How a picture of `pictureSize`, already mirrored as the placement asks, maps onto the
// canvas; `wholePixels` when it is copied pixel for pixel.
struct PictureDrawing {
    QTransform toCanvas;
    bool wholePixels = false;
};
PictureDrawing pictureDrawing(const PhotoPlacement& placement, QSize pictureSize);

struct RowRange {
    int first = 0;
    int last = 0;
    bool empty() const { return first >= last; }
};

// The picture rows that canvas rows [top, bottom) need to fill `clipBounds`, with a row
// of margin for resampling; empty when the band does not meet the photo.
RowRange rowsForBand(const PictureDrawing& drawing, QSize pictureSize, const QRectF& clipBounds, double top, double bottom);

// The picture a placement draws from a whole decoded picture: reduced with the Lanczos-3
// filter to the drawn size when it is larger, then mirrored as the placement asks. Null
// when memory runs out.
QImage pictureForPlacement(const QImage& picture, const PhotoPlacement& placement);

// Fills `clip` (canvas coordinates) with the photo, for the canvas rows [top, bottom) the
// painter's device holds; `rows` gives the picture prepared as pictureForPlacement does. The
// part of the clip the placed picture does not reach is left as it is.
void drawPhoto(QPainter& painter, PictureRows& rows, const PhotoPlacement& placement, const QPainterPath& clip, double top,
               double bottom);

} // namespace quillory
