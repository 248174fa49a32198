/*
 * Turns frames given in percent of a page into pixel rectangles on the spread's canvas, and from
 * those into the placement and clip each photo is drawn with. The canvas is two trimmed pages wide
 * with its origin at the top left; bleed lies outside it, at negative coordinates and past its
 * width and height. placedPhotos ties the steps together for page spreads and hands covers to
 * placedCoverPhotos.
 */
#include "output/SpreadPlacements.h"

#include "output/CoverPlacements.h"

#include "document/AlbumSize.h"
#include "output/PrintBleed.h"
#include "layout/FrameGeometry.h"

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

int roundHalfUp(double value)
{
    return int(std::floor(value + 0.5));
}

} // namespace

QSize spreadPixelSize(const AlbumSettings& settings, double dpi)
{
    const PageInches page = parseAlbumSize(settings.size);
    // The double page is rounded once, not page by page, so the width can be odd: pages 8.25
    // inches wide at 150 dpi give 2475 pixels.
    return QSize(roundHalfUp(2 * page.width * dpi), roundHalfUp(page.height * dpi));
}

QSize canvasPixelSize(const Spread& spread, const AlbumSettings& settings, double dpi)
{
    return spread.isCover() ? coverPixelSize(spread.cover, settings, dpi) : spreadPixelSize(settings, dpi);
}

QSize sheetPixelSize(const Spread& spread, const AlbumSettings& settings, double dpi, int bleed)
{
    return canvasPixelSize(spread, settings, dpi) + QSize(2 * bleed, 2 * bleed);
}

QRectF frameBleedRect(const Slot& frame, PageSide side, QSize canvas, double bleed)
{
    QRectF rect = framePixelRect(frame, side, canvas);
    if (!(bleed > 0))
        return rect;
    // Only edges reported as outer move out to the bleed; the others stay where the frame puts
    // them, and moving one edge leaves the opposite one in place.
    const OuterEdges edges = outerEdges(frame, side);
    if (edges.left)
        rect.setLeft(-bleed);
    if (edges.top)
        rect.setTop(-bleed);
    if (edges.right)
        rect.setRight(canvas.width() + bleed);
    if (edges.bottom)
        rect.setBottom(canvas.height() + bleed);
    return rect;
}

QRectF framePixelRect(const Slot& frame, PageSide side, QSize canvas)
{
    // Divided as a double, since an odd canvas puts the fold at half a pixel. On a 2400 pixel
    // canvas, x = 10 and w = 50 on the right page give a left edge of 1320 and a width of 600.
    const double pageWidth = canvas.width() / 2.0;
    const double origin = side == PageSide::Right ? pageWidth : 0;
    return QRectF(origin + frame.x / 100 * pageWidth, frame.y / 100 * canvas.height(), frame.w / 100 * pageWidth,
                  frame.h / 100 * canvas.height());
}

QPainterPath frameClip(const QRectF& rect, double cornerRadius, double k)
{
    QPainterPath clip;
    // Capped at half the shorter side: a scaled radius of 30 on a 100 × 40 frame becomes 20.
    const double radius = std::min({cornerRadius * k, rect.width() / 2, rect.height() / 2});
    if (radius > 0)
        clip.addRoundedRect(rect, radius, radius);
    else
        clip.addRect(rect);
    return clip;
}

PhotoPlacement framePhotoPlacement(const Slot& frame, const QRectF& rect, double k, double aspect)
{
    const FrameImageTransform t = frameImageTransform(frame, rect.width(), rect.height(), k, aspect);
    PhotoPlacement placement;
    placement.centre = rect.center() + QPointF(t.translateX, t.translateY);
    // The sign of each scale goes into the mirror flags, so sizes stay positive: a width of 200
    // scaled by -1.5 is 300, mirrored.
    placement.size = QSizeF(t.imageSize.w * std::abs(t.scaleX), t.imageSize.h * std::abs(t.scaleY));
    placement.rotationDegrees = t.rotationDegrees;
    placement.mirrorX = t.scaleX < 0;
    placement.mirrorY = t.scaleY < 0;
    return placement;
}

std::vector<PlacedPhoto> placedPhotos(const Spread& spread, const AlbumSettings& settings, double dpi,
                                      const PictureAspect& aspectOf, int bleed)
{
    if (spread.isCover())
        return placedCoverPhotos(spread.cover, settings, dpi, aspectOf, bleed);
    std::vector<PlacedPhoto> placed;
    const QSize canvas = spreadPixelSize(settings, dpi);
    // Lengths such as the corner radius are in units of a spread 800 wide; a 2400 pixel canvas
    // makes k = 3.
    const double k = canvas.width() / 800.0;
    int counter = 0;
    for (const PageSide side : kPageSides) {
        for (const SlotRef& frame : spread.page(side)) {
            const QRectF trimmed = framePixelRect(*frame, side, canvas);
            if (!(trimmed.width() > 0) || !(trimmed.height() > 0) || !frame->image)
                continue;
            // Counted before the picture is looked up, so a missing picture leaves a gap: without
            // the second of three, the others keep numbers 1 and 3.
            ++counter;
            const auto aspect = aspectOf(*frame->image);
            if (!aspect)
                continue;
            // The photo is fitted to the rectangle with bleed, so it fills the bleed too, and its
            // crop can differ slightly from the one without.
            const QRectF rect = frameBleedRect(*frame, side, canvas, bleed);
            // Holds a raw pointer to the frame, so the spread must outlive the result.
            placed.push_back(PlacedPhoto{frame->image,
                                         counter,
                                         frame.get(),
                                         {},
                                         framePhotoPlacement(*frame, rect, k, *aspect),
                                         frameClip(rect, settings.cornerRadiusOr(), k)});
        }
    }
    return placed;
}

double effectiveDpi(int naturalWidth, const PhotoPlacement& placement, double dpi)
{
    // 3000 source pixels drawn 1500 wide at 300 dpi come to 600.
    return naturalWidth / placement.size.width() * dpi;
}

} // namespace quillory
