#pragma once
// A spread whose frames reach across the crease is treated as one canvas 200 wide: frames are
// normalised and spaced on it, then dealt back to the page their centre lies on.

#include "layout/PageSpacing.h"

#include <string>
#include <vector>

namespace quillory {

inline constexpr double kCreaseTolerance = 0.5;

// A frame placed on the spread canvas: `ux` is its left edge on the 200-wide canvas (page x
// on the left page, 100 + x on the right), `uw` its width; y and h are the frame's own.
struct UnifiedFrame {
    SlotRef frame;
    double ux = 0;
    double uw = 0;
    double y = 0;
    double h = 0;
};
using UnifiedFrames = std::vector<UnifiedFrame>;

// True when a left-page frame with a photo reaches more than 0.5 % past the crease, or a
// right-page frame with a photo starts more than 0.5 % before it.
bool crossesCrease(const Spread& spread);

// The frames that hold a photo, on the spread canvas.
UnifiedFrames unifiedFrames(const Spread& spread);

// As normalisePage, on the canvas: 0–200 across, 0–100 down.
UnifiedFrames normaliseUnified(const UnifiedFrames& frames, double xTolerance, double yTolerance);

struct SpreadPages {
    SlotList left;
    SlotList right;
};

// Margins at the two outer edges, none at the crease; gaps between frames. Frames go to the
// page holding their centre, their ids re-prefixed.
SpreadPages applySpreadSpacing(const UnifiedFrames& frames, const PageSpacing& spacing);

// An id "l-…" or "r-…" takes the prefix of the page it now lies on; other ids stay.
std::string reprefixSlotId(const std::string& id, PageSide side);

} // namespace quillory
