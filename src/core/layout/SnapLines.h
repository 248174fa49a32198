#pragma once
// Snapping in the spread editor: the lines a frame's edges, centre and gap offsets are drawn
// to while it is moved or resized, and the snap itself (nearest line closer than 1.4 percent;
// the first in list order on a tie).

#include "layout/EditorSpacing.h"

#include <optional>
#include <vector>

namespace quillory {

inline constexpr double kSnapThreshold = 1.4;

// Lines across for a frame on page `side`, in that page's percent: the page's own lines (page
// edges, middle, margins, and every frame not in `excluded`: left, right, centre, right + gap,
// left − gap), then the other page's lines shifted by ±100.
std::vector<double> snapLinesX(const Spread& spread, PageSide side, const FrameKeys& excluded, const EditorSpacing& spacing);
// Lines down: the frame's own page's lines, then the other page's, unshifted.
std::vector<double> snapLinesY(const Spread& spread, PageSide side, const FrameKeys& excluded, const EditorSpacing& spacing);

struct SnappedValue {
    double value = 0;
    std::optional<double> guide; // the line snapped to
};
SnappedValue snapValue(double value, const std::vector<double>& lines, double threshold = kSnapThreshold);

struct SnapShift {
    double shift = 0;
    std::optional<double> guide;
};
// Snaps a span [start, start + size] by its start, end and centre (tested in that order): the
// single pair of (edge, line) nearest below the threshold decides the shift.
SnapShift snapSpan(double start, double size, const std::vector<double>& lines, double threshold = kSnapThreshold);

} // namespace quillory
