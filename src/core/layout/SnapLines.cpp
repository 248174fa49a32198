/*
 * Finds the positions a dragged or resized frame can snap to, and the nearest one within reach.
 * snapLinesX and snapLinesY collect lines from both pages of a spread in the coordinates of the
 * page given by `side`; snapValue then fits a single coordinate to them, and snapSpan a whole
 * extent. The lines are unsorted and may repeat, which the searches tolerate.
 */
#include "layout/SnapLines.h"

#include <algorithm>
#include <cmath>

namespace quillory {
namespace {

bool isExcluded(const FrameKeys& excluded, PageSide side, int index)
{
    return std::find(excluded.begin(), excluded.end(), FrameKey{side, index}) != excluded.end();
}

// One page's lines on one axis, shifted by `offset`: page edges, middle, margins, then each
// other frame's near edge, far edge, centre, far edge + gap and near edge − gap.
void appendPageLines(std::vector<double>& lines, const Spread& spread, PageSide side, const FrameKeys& excluded, bool across,
                     const EditorSpacing& spacing, double offset)
{
    const double margin = across ? spacing.mX : spacing.mY;
    const double gap = across ? spacing.gapX : spacing.gapY;
    for (double line : {0.0, 50.0, 100.0, margin, 100 - margin})
        lines.push_back(line + offset);
    const SlotList& page = spread.page(side);
    for (int i = 0; i < static_cast<int>(page.size()); ++i) {
        // Indices refer to positions in the page's list, so the excluded keys must be taken from
        // this same spread.
        if (isExcluded(excluded, side, i))
            continue;
        const Slot& frame = *page[i];
        const double start = across ? frame.x : frame.y;
        const double size = across ? frame.w : frame.h;
        const double end = start + size;
        // With a gap of 2, a frame from 10 to 40 gives lines at 10, 40, 25, 42 and 8; the last two
        // leave exactly one gap between neighbours.
        for (double line : {start, end, start + size / 2, end + gap, start - gap})
            lines.push_back(line + offset);
    }
}

} // namespace

std::vector<double> snapLinesX(const Spread& spread, PageSide side, const FrameKeys& excluded, const EditorSpacing& spacing)
{
    std::vector<double> lines;
    appendPageLines(lines, spread, side, excluded, true, spacing, 0);
    // The pages lie side by side, each 100 wide. Seen from the right page, the left page's far
    // edge at 100 becomes 0, the crease; seen from the left, the right page's 0 becomes 100.
    appendPageLines(lines, spread, otherSide(side), excluded, true, spacing, side == PageSide::Right ? -100 : 100);
    return lines;
}

std::vector<double> snapLinesY(const Spread& spread, PageSide side, const FrameKeys& excluded, const EditorSpacing& spacing)
{
    std::vector<double> lines;
    appendPageLines(lines, spread, side, excluded, false, spacing, 0);
    // Facing pages share their vertical coordinates, so no shift is needed.
    appendPageLines(lines, spread, otherSide(side), excluded, false, spacing, 0);
    return lines;
}

SnappedValue snapValue(double value, const std::vector<double>& lines, double threshold)
{
    SnappedValue snapped{value, std::nullopt};
    double best = threshold;
    for (double line : lines) {
        const double distance = std::abs(line - value);
        // Strictly less: a line exactly at the threshold does not snap, and of two equally near
        // lines the earlier wins.
        if (distance < best) {
            best = distance;
            snapped = {line, line};
        }
    }
    return snapped;
}

SnapShift snapSpan(double start, double size, const std::vector<double>& lines, double threshold)
{
    SnapShift snapped;
    double best = threshold;
    // The order settles ties: start edge, then end edge, then centre.
    for (double edge : {start, start + size, start + size / 2}) {
        for (double line : lines) {
            const double distance = std::abs(line - edge);
            if (distance < best) {
                best = distance;
                // The shift is to be added to the start. A span from 12 of size 30 with a line at
                // 40 and threshold 3 snaps by its end, 42, giving a shift of −2. If nothing is
                // near enough, the default SnapShift is returned.
                snapped = {line - edge, line};
            }
        }
    }
    return snapped;
}

} // namespace quillory
