#pragma once
// Margins and gaps applied to frames laid out in content coordinates (a 100 × 100 square that
// maps onto the page inside its margins). Facing edges of neighbouring frames end up one full
// gap apart; edges on the content border sit on the margin.

#include "PageSpacing.h"

namespace quillory {

// Content coordinates at or beyond these lie on the near or far border.
inline constexpr double kNearBorder = 0.01;
inline constexpr double kFarBorder = 99.99;

// Page frames with rectangles rounded to one decimal; every other field is kept. Without a
// spacing the frames come back unchanged.
SlotList applySpacing(const SlotList& contentFrames, const std::optional<PageSpacing>& spacing);

} // namespace quillory
