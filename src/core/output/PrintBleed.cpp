/*
 * Decides which of a frame's edges lie on the page's outer edges, in percent of the page, and
 * turns the album's bleed into whole pixels.
 */
#include "output/PrintBleed.h"

#include <cmath>

namespace quillory {

OuterEdges outerEdges(const Slot& frame, PageSide side)
{
    const bool onLeft = frame.x <= kOuterEdgeTolerance;
    // A frame with x 60 and w 39.6 ends at 99.6, past 99.5, and so counts.
    const bool onRight = frame.x + frame.w >= 100 - kOuterEdgeTolerance;
    OuterEdges edges;
    edges.top = frame.y <= kOuterEdgeTolerance;
    edges.bottom = frame.y + frame.h >= 100 - kOuterEdgeTolerance;
    edges.left = side == PageSide::Left && onLeft;
    edges.right = side == PageSide::Right && onRight;
    return edges;
}

int bleedPixels(const AlbumSettings& settings, double dpi)
{
    return int(std::floor(millimetrePixels(settings.bleedOr(), dpi) + 0.5));
}

} // namespace quillory
