#pragma once
// Where things land on an output canvas: the canvas size of a spread at a resolution, each
// frame's rectangle and clip in pixels, and where each photo's picture is drawn. The
// renderer draws from these; an output run uses them to load every picture at the size it
// is drawn and to measure the print resolution of every placed photo.

#include "document/Album.h"
#include "output/PhotoPainter.h"

#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quillory {

// An ordinary spread: round(2 × W × dpi) × round(H × dpi) pixels for W × H inch pages (an
// unreadable size counts as 10 × 10).
QSize spreadPixelSize(const AlbumSettings& settings, double dpi);

// The canvas of any spread: the cover's sheet with its turn-ins and spine, or the spread.
QSize canvasPixelSize(const Spread& spread, const AlbumSettings& settings, double dpi);

// The printed sheet: the canvas with `bleedPixels` of bleed on every side.
QSize sheetPixelSize(const Spread& spread, const AlbumSettings& settings, double dpi, int bleed);

// A frame's rectangle on a spread canvas of `canvas` pixels.
QRectF framePixelRect(const Slot& frame, PageSide side, QSize canvas);

// The frame's rectangle carried into a bleed of `bleed` pixels: each edge on its page's outer
// edge moves to the bleed's outer line. The canvas's origin stays at the trim's top left.
QRectF frameBleedRect(const Slot& frame, PageSide side, QSize canvas, double bleed);

// The frame's clip: a rectangle with corners of radius min(cornerRadius × k, w/2, h/2) when
// that is above 0, else the plain rectangle. `k` is canvas pixels per layout unit.
QPainterPath frameClip(const QRectF& rect, double cornerRadius, double k);

// The frame's photo in `rect`, for a picture of width / height `aspect`.
PhotoPlacement framePhotoPlacement(const Slot& frame, const QRectF& rect, double k, double aspect);

// The aspect of the picture a photo is drawn from; none when the run has no picture for it.
using PictureAspect = std::function<std::optional<double>(const PoolPhoto& photo)>;

struct PlacedPhoto {
    PhotoRef photo;
    // The photo's number on a spread (as the badges count, from 1); 0 on the cover.
    int number = 0;
    // The frame on a spread; none on the cover.
    const Slot* frame = nullptr;
    // "back", "front" or "logo" on the cover; empty on a spread.
    QString coverPart;
    PhotoPlacement placement;
    // The shape the picture is drawn within, canvas coordinates.
    QPainterPath clip;
};

// Every picture the spread draws, in drawing order, with frames and cover photos on the
// sheet's outer edges carried into `bleed` pixels of bleed. Photos the run has no picture for
// are not listed (but still counted in the numbers).
std::vector<PlacedPhoto> placedPhotos(const Spread& spread, const AlbumSettings& settings, double dpi,
                                      const PictureAspect& aspectOf, int bleed = 0);

// Source pixels per printed inch of a picture `naturalWidth` pixels wide drawn as `placement`
// on a canvas of `dpi` pixels per inch.
double effectiveDpi(int naturalWidth, const PhotoPlacement& placement, double dpi);

} // namespace quillory
