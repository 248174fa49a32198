#pragma once
// Draws one spread of the album (an ordinary double page or the cover) at a chosen
// resolution, for every kind of output: into a new canvas, or band by band into a band
// canvas whose rows go on to an encoder as they are finished. Works from the album document
// and the pictures of the run alone; photos without a picture are left out of the image.

#include "document/Album.h"
#include "output/RenderPictures.h"
#include "output/SpreadPictures.h"
#include "imaging/OutputProfile.h"

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillory {

struct RenderOptions {
    double dpi = 300;
    bool numbers = false; // photo number badges
    // The cover's grain noise; a fresh random tile when none.
    std::optional<std::uint32_t> grainSeed;
    // Pixels of bleed around the sheet (the pictures placed for the same bleed).
    int bleed = 0;
    // The output colour space's conversion from sRGB, applied to the finished rows; none for sRGB.
    std::shared_ptr<const imaging::PixelTransform> colour = nullptr;
};

// Rows of a canvas drawn in one band.
inline constexpr int kBandRows = 128;

// The cover's grain tile for one render: a fresh one (or the seed's), none when the spread
// has no grain.
QImage grainFor(const Spread& spread, const RenderOptions& options);

// Draws the spread's canvas rows [top, bottom) with `painter`, whose coordinates are the
// trimmed canvas's (its device may hold only those rows; with bleed, rows from -bleed to the
// canvas's height + bleed). `grain` comes from grainFor, made once per render.
void paintSpread(QPainter& painter, QSize canvas, double top, double bottom, const Spread& spread, const AlbumSettings& settings,
                 const RenderOptions& options, const SpreadPictures& pictures, const QImage& grain);

// The canvas rows of each band of a sheet drawn band by band, top to bottom: with bleed the
// first band starts at -bleed.
struct SheetBand {
    int top = 0;
    int bottom = 0;
};
std::vector<SheetBand> sheetBands(QSize canvas, int bleed);

// The drawn spread, with its bleed, from whole pictures; a null image when its memory cannot
// be had.
QImage renderSpread(const Spread& spread, const AlbumSettings& settings, const RenderOptions& options,
                    const RenderPictures& pictures);

// Draws spreads band by band into one band canvas kept from spread to spread.
class BandRenderer {
public:
    // Receives each finished band top to bottom: the band canvas and how many of its rows
    // belong to the spread.
    using BandSink = std::function<void(const QImage& band, int rows)>;

    // False when the band canvas cannot be had.
    bool render(const Spread& spread, const AlbumSettings& settings, const RenderOptions& options, const SpreadPictures& pictures,
                const BandSink& sink);

private:
    QImage band_;
};

} // namespace quillory
