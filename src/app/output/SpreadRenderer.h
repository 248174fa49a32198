#pragma once
// Draws one spread of the album (an ordinary double page or the cover) into a new canvas at
// a chosen resolution, for every kind of output. Works from the album document and the
// pictures of the run alone; photos without a picture are left out of the image.

#include "document/Album.h"
#include "output/RenderPictures.h"

#include <QImage>

#include <cstdint>
#include <optional>

namespace quillory {

struct RenderOptions {
    double dpi = 300;
    bool numbers = false;     // photo number badges
    // The cover's grain noise; a fresh random tile when none.
    std::optional<std::uint32_t> grainSeed;
};

// The drawn spread; a null image when its memory cannot be had.
QImage renderSpread(const Spread& spread, const AlbumSettings& settings, const RenderOptions& options,
                    const RenderPictures& pictures);

} // namespace quillory
