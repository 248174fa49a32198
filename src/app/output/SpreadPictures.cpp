/*
 * Looks up the prepared picture of a frame or cover part, lets pictures drop rows that drawing has
 * passed, and builds a full set from pictures already decoded. Items keep the order of
 * placedPhotos, and one without rows stands for a picture that could not be had.
 */
#include "output/SpreadPictures.h"

namespace quillory {

const PlacedPicture* SpreadPictures::forFrame(const Slot* frame) const
{
    // Frames match by address, so the spread passed to the drawing must hold the same Slot objects
    // the pictures were placed from.
    for (const PlacedPicture& item : items)
        if (item.placed.frame == frame)
            return &item;
    return nullptr;
}

const PlacedPicture* SpreadPictures::forCoverPart(const QString& part) const
{
    for (const PlacedPicture& item : items)
        if (item.placed.coverPart == part)
            return &item;
    return nullptr;
}

void SpreadPictures::bandDone(double nextTop, double nextBottom) const
{
    for (const PlacedPicture& item : items) {
        if (!item.rows)
            continue;
        const QSize size = item.rows->size();
        const PictureDrawing drawing = pictureDrawing(item.placed.placement, size);
        const QRectF bounds = item.placed.clip.boundingRect();
        const RowRange next = rowsForBand(drawing, size, bounds, nextTop, nextBottom);
        const QRectF onCanvas = drawing.toCanvas.mapRect(QRectF(QPointF(0, 0), QSizeF(size))).intersected(bounds);
        // If the next band starts at picture row 480, the rows before it can go. An empty range is
        // ambiguous: a picture wholly above the band releases everything, while one still to come
        // must keep its rows.
        if (!next.empty())
            item.rows->release(next.first);
        else if (onCanvas.bottom() <= nextTop)
            item.rows->release(size.height());
    }
}

SpreadPictures wholeSpreadPictures(const Spread& spread, const AlbumSettings& settings, double dpi,
                                   const RenderPictures& pictures, int bleed)
{
    SpreadPictures out;
    const auto aspectOf = [&pictures](const PoolPhoto& photo) { return pictures.aspectOf(photo); };
    for (PlacedPhoto& placed : placedPhotos(spread, settings, dpi, aspectOf, bleed)) {
        const RenderPicture* picture = pictures.find(*placed.photo);
        QImage prepared = picture ? pictureForPlacement(picture->picture, placed.placement) : QImage();
        std::shared_ptr<PictureRows> rows = prepared.isNull() ? nullptr : std::make_shared<WholePicture>(std::move(prepared));
        placed.placement.mirrorX = placed.placement.mirrorY = false; // in the picture now
        out.items.push_back({std::move(placed), std::move(rows)});
    }
    return out;
}

} // namespace quillory
