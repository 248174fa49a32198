#pragma once
// "Even Out Gaps": recovers the clean grid behind a hand-adjusted page by snapping frame edges
// that lie close together to their common mean, then stretching the result over the content
// square.

#include "document/Album.h"

#include <vector>

namespace quillory {

// Sorted values grouped while each is within `tolerance` of its group's running mean; the
// group means, ascending.
std::vector<double> clusterValues(std::vector<double> values, double tolerance);

// The element closest to `target`; the earlier one on a tie. `values` must not be empty.
double nearestValue(const std::vector<double>& values, double target);

// Clustering tolerances for a spacing: twice the half gap plus 5 percent.
double clusterTolerance(double halfGap);

// A page's frames in content coordinates (0–100 both ways), edges snapped to their clusters.
SlotList normalisePage(const SlotList& frames, double xTolerance, double yTolerance);

// The snapping and stretching shared by pages and whole spreads: rectangles in, rectangles
// out, scaled to `width` × `height`.
struct EdgeRect {
    double x, y, w, h;
};
std::vector<EdgeRect> normaliseRects(const std::vector<EdgeRect>& rects, double xTolerance, double yTolerance, double width,
                                     double height);

} // namespace quillory
