#pragma once
// Laying a spread out again with new margins and gaps without changing its arrangement.
// During a slider drag every step re-spaces the same snapshot taken at the start, so rounding
// never accumulates.

#include "layout/SpreadCanvas.h"

#include <optional>

namespace quillory {

// The arrangement of a spread at the start of a spacing drag: the whole spread on the canvas
// when it crosses the crease, else each page in content coordinates.
struct SpacingSnapshot {
    std::optional<UnifiedFrames> unified;
    SlotList left;
    SlotList right;
};

// Taken with the tolerances of the spacing before the drag.
SpacingSnapshot takeSpacingSnapshot(const Spread& spread, const PageSpacing& spacing);

// The spread with every frame re-spaced (covers are returned unchanged). Frames with a photo
// keep their crop within the new frame size. Frames without a photo disappear from pages that
// hold photos and from spreads spaced as one canvas.
Spread respaceSpread(const Spread& spread, const PageSpacing& spacing, PageInches page,
                     const SpacingSnapshot* snapshot = nullptr);

} // namespace quillory
