/*
 * Turns a placement into a transform, works out which picture rows a band needs, and draws those
 * rows through the clip. pictureForPlacement prepares a whole picture beforehand; drawPhoto then
 * takes rows from a PictureRows source, asking, drawing and saying done in that order. Both sides
 * rely on pixelSize: a picture of exactly that size, unrotated, is copied without resampling.
 */
#include "output/PhotoPainter.h"

#include "gui/QtImages.h"

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

// Scripts round halves up; all the values rounded here are positive or near zero.
int roundHalfUp(double value)
{
    // Halves go up for negative values too: -0.5 gives 0, where std::round would give -1.
    return int(std::floor(value + 0.5));
}

// The fastest format to paint from.
QImage paintable(const QImage& picture)
{
    const QImage::Format wanted = picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return picture.format() == wanted ? picture : picture.convertToFormat(wanted);
}

} // namespace

bool PhotoPlacement::unrotated() const
{
    // Full turns count as unrotated, so 360 and -720 qualify as well as 0.
    return std::fmod(rotationDegrees, 360.0) == 0;
}

QSize PhotoPlacement::pixelSize() const
{
    return QSize(std::max(1, roundHalfUp(size.width())), std::max(1, roundHalfUp(size.height())));
}

PictureDrawing pictureDrawing(const PhotoPlacement& placement, QSize pictureSize)
{
    PictureDrawing drawing;
    if (placement.unrotated() && pictureSize == placement.pixelSize()) {
        // Whole pixels: the picture is copied as it is, at most half a pixel from its place.
        drawing.wholePixels = true;
        // With a centre at 100.3 and a width of 50.4, the left edge of 75.1 becomes 75.
        drawing.toCanvas.translate(roundHalfUp(placement.centre.x() - placement.size.width() / 2),
                                   roundHalfUp(placement.centre.y() - placement.size.height() / 2));
        return drawing;
    }
    // Mirroring is already in the picture: only the place, the turn and the size remain.
    drawing.toCanvas.translate(placement.centre.x(), placement.centre.y());
    // Each call applies before the ones above it: a picture point is centred on the origin,
    // scaled, turned, then moved to its place. Scaling after the turn would skew a picture
    // stretched unevenly.
    drawing.toCanvas.rotate(placement.rotationDegrees);
    drawing.toCanvas.scale(placement.size.width() / pictureSize.width(), placement.size.height() / pictureSize.height());
    drawing.toCanvas.translate(-pictureSize.width() / 2.0, -pictureSize.height() / 2.0);
    return drawing;
}

RowRange rowsForBand(const PictureDrawing& drawing, QSize pictureSize, const QRectF& clipBounds, double top, double bottom)
{
    const QRectF picture = drawing.toCanvas.mapRect(QRectF(QPointF(0, 0), QSizeF(pictureSize)));
    const QRectF area =
        clipBounds.intersected(picture).intersected(QRectF(clipBounds.left(), top, clipBounds.width(), bottom - top));
    if (area.isEmpty())
        return {};
    bool invertible = false;
    const QTransform toPicture = drawing.toCanvas.inverted(&invertible);
    if (!invertible)
        return {};
    // For a turned picture this is the bounding box of the mapped area, so it may take in more
    // rows than strictly show.
    const QRectF needed = toPicture.mapRect(area);
    RowRange range;
    // A copied picture whose top is at canvas row 75 needs rows 25 to 125 for the band [100, 200),
    // widened to [24, 126) and then cut to the picture's height.
    range.first = std::clamp(int(std::floor(needed.top())) - 1, 0, pictureSize.height());
    range.last = std::clamp(int(std::ceil(needed.bottom())) + 1, 0, pictureSize.height());
    return range;
}

QImage pictureForPlacement(const QImage& source, const PhotoPlacement& placement)
{
    const QSize drawn = placement.pixelSize();
    QImage picture = source;
    // One larger side is enough to resize both to the drawn size. A picture larger in neither
    // stays as it is, and pictureDrawing scales it up.
    if (source.width() > drawn.width() || source.height() > drawn.height())
        picture = imaging::resizeLanczos3(source, drawn.width(), drawn.height());
    if (picture.isNull())
        return picture;
    picture = paintable(picture);
    if (placement.mirrorX || placement.mirrorY)
        picture = picture.mirrored(placement.mirrorX, placement.mirrorY);
    return picture;
}

void drawPhoto(QPainter& painter, PictureRows& rows, const PhotoPlacement& placement, const QPainterPath& clip, double top,
               double bottom)
{
    const QSize size = rows.size();
    // An empty picture must stop here, since pictureDrawing divides by its width and height.
    if (size.isEmpty() || clip.isEmpty() || !(placement.size.width() > 0) || !(placement.size.height() > 0))
        return;
    const PictureDrawing drawing = pictureDrawing(placement, size);
    const RowRange needed = rowsForBand(drawing, size, clip.boundingRect(), top, bottom);
    if (needed.empty())
        return;
    // This comes before firstColumn(), which a stream settles only once it has rows to give. A
    // null answer needs no done().
    const QImage view = rows.rows(needed.first, needed.last);
    if (view.isNull())
        return;

    // The part of the picture that is held (a partly seen picture may keep only some of its
    // columns), on the canvas.
    const int firstColumn = rows.firstColumn();
    QPainterPath outline;
    outline.addPolygon(drawing.toCanvas.map(QPolygonF(QRectF(firstColumn, 0, view.width(), size.height()))));
    outline.closeSubpath();
    // The path intersection is skipped when the held part covers the whole clip.
    const QPainterPath area = outline.contains(clip.boundingRect()) ? clip : clip.intersected(outline);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !drawing.wholePixels);
    // The clip is in canvas coordinates, so it must be set before the picture's transform is
    // added.
    painter.setClipPath(area);
    // The view's corner is picture pixel (firstColumn, needed.first), so that shift applies before
    // the mapping to the canvas.
    painter.setTransform(QTransform::fromTranslate(firstColumn, needed.first) * drawing.toCanvas, true);
    painter.drawImage(QPointF(0, 0), view);
    painter.restore();
    // The view may point straight into the source's buffer, so the rows are given back only after
    // drawing.
    rows.done();
}

} // namespace quillory
