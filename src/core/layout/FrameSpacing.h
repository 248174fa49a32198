#pragma once
// Margins and gaps applied to frames laid out in content coordinates (a 100 × 100 square that
// maps onto the page inside its margins). Facing edges of neighbouring frames end up one full
// gap apart; edges on the content border sit on the margin.

#include "layout/PageSpacing.h"

namespace quillory {

// Content coordinates at or beyond these lie on the near or far border.
inline constexpr double kNearBorder = 0.01;
inline constexpr double kFarBorder = 99.99;

// A rectangle's edges on the page, in page percent.
struct PageEdges {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};

// The page edges of a rectangle given in content coordinates of a canvas `canvasWidth` wide
// and 100 high (a page: 100; a spread: 200): mapped inside the margins, then every edge that
// is not on the canvas border moved in by half the gap. Not rounded.
PageEdges spacedEdges(double x, double y, double w, double h, const PageSpacing& spacing, double canvasWidth);

// Page frames with rectangles rounded to one decimal; every other field is kept. Without a
// spacing the frames come back unchanged.
SlotList applySpacing(const SlotList& contentFrames, const std::optional<PageSpacing>& spacing);

} // namespace quillory
