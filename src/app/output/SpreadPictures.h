#pragma once
// The pictures one render of a spread draws, one per placed photo in drawing order, each
// prepared for its placement (at its drawn size, mirrored as placed): held whole, or
// streamed while the canvas is drawn in bands.

#include "output/PictureRows.h"
#include "output/RenderPictures.h"
#include "output/SpreadPlacements.h"

#include <memory>
#include <vector>

namespace quillory {

struct PlacedPicture {
    PlacedPhoto placed;
    std::shared_ptr<PictureRows> rows; // none when the picture could not be had
};

class SpreadPictures {
public:
    std::vector<PlacedPicture> items;

    const PlacedPicture* forFrame(const Slot* frame) const;
    const PlacedPicture* forCoverPart(const QString& part) const;
    // Once canvas rows above `nextTop` are drawn: each picture may drop the rows that the
    // band [nextTop, nextBottom) and the ones below do not need.
    void bandDone(double nextTop, double nextBottom) const;
};

// The pictures of a render drawn from whole decoded pictures.
SpreadPictures wholeSpreadPictures(const Spread& spread, const AlbumSettings& settings, double dpi,
                                   const RenderPictures& pictures, int bleed = 0);

} // namespace quillory
