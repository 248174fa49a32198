#pragma once
// Bleed: the strip beyond a sheet's trim that the lab cuts away. Backgrounds run into it, and
// frames lying on a page's outer edge carry their photo through it, so that a cut a little off
// the line still shows no white edge.

#include "document/Album.h"

namespace quillory {

// A frame edge closer to the page's outer edge than this (percent of the page) counts as on it.
inline constexpr double kOuterEdgeTolerance = 0.5;

inline constexpr double kMillimetresPerInch = 25.4;

// The edges of a frame that lie on its page's outer edges: top and bottom, and the side away
// from the fold (the left page's left, the right page's right).
struct OuterEdges {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    bool any() const { return left || top || right || bottom; }
};
OuterEdges outerEdges(const Slot& frame, PageSide side);

// The album's bleed in whole pixels at `dpi` (0 without bleed).
int bleedPixels(const AlbumSettings& settings, double dpi);

// Millimetres in pixels at `dpi`, not rounded.
inline double millimetrePixels(double millimetres, double dpi)
{
    return millimetres / kMillimetresPerInch * dpi;
}

} // namespace quillory
