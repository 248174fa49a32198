/*
 * Turns a pointer movement on one of the eight handles into new rectangles, in page percent for a
 * single frame and in spread percent for a group's box. Both paths take the same steps in the same
 * order: move and snap the edges, limit them to the margins, then restore the minimum size. A
 * group goes on through gapKeepingMap, once per axis, which resets the gaps between the frames and
 * scales what is left. Nothing is kept between calls, and the spread passed in is only read.
 */
#include "layout/FrameResize.h"

#include "document/BlankSpread.h"
#include "layout/FramePhotoOperations.h"
#include "layout/SnapLines.h"

#include <algorithm>
#include <cmath>

namespace quillory {
namespace {

// In percent units. Distances up to this count as touching, nearest distances that differ by no
// more count as equal, and it is the floor that keeps gapKeepingMap from dividing by zero.
constexpr double kGapTolerance = 0.0001;

// The unit is the caller's: page percent in resizeFrame, spread percent in resizeGroup.
struct Edges {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// A box narrower or lower than `minimum` is pushed back out from the edge the handle holds
// still: a west handle keeps the right edge, a north handle the bottom edge.
void keepMinimumSize(Edges& edges, ResizeHandle handle, double minimum)
{
    // A handle dragged past the opposite edge gives a negative width and lands here too, so the
    // box cannot flip. With a west handle, right at 40, left dragged to 55 and a minimum of 8,
    // left becomes 32.
    if (edges.right - edges.left < minimum) {
        if (movesLeft(handle))
            edges.left = edges.right - minimum;
        else
            edges.right = edges.left + minimum;
    }
    // A pure east or west handle takes the else branch, so a box that was already too low grows
    // downward.
    if (edges.bottom - edges.top < minimum) {
        if (movesTop(handle))
            edges.top = edges.bottom - minimum;
        else
            edges.bottom = edges.top + minimum;
    }
}

// Moves the edges the handle names by (dx, dy), each snapped to its axis's lines.
void moveEdges(Edges& edges, ResizeHandle handle, double dx, double dy, const std::vector<double>& linesX,
               const std::vector<double>& linesY, std::optional<double>& guideX, std::optional<double>& guideY)
{
    // No handle moves both edges of one axis, so each guide is written at most once per call and
    // belongs to the edge that moved.
    auto moveEdge = [](double& edge, double delta, const std::vector<double>& lines, std::optional<double>& guide) {
        const SnappedValue snapped = snapValue(edge + delta, lines);
        edge = snapped.value;
        guide = snapped.guide;
    };
    if (movesLeft(handle))
        moveEdge(edges.left, dx, linesX, guideX);
    if (movesRight(handle))
        moveEdge(edges.right, dx, linesX, guideX);
    if (movesTop(handle))
        moveEdge(edges.top, dy, linesY, guideY);
    if (movesBottom(handle))
        moveEdge(edges.bottom, dy, linesY, guideY);
}

void limitEdges(Edges& edges, const Edges& limits)
{
    // All four edges are limited, not just the dragged ones: a frame that already reached into a
    // margin is trimmed there as well.
    edges.left = std::max(edges.left, limits.left);
    edges.right = std::min(edges.right, limits.right);
    edges.top = std::max(edges.top, limits.top);
    edges.bottom = std::min(edges.bottom, limits.bottom);
}

double spreadPercentX(double pageX, PageSide side)
{
    // Page x 20 becomes 10 on the left page and 60 on the right one.
    return side == PageSide::Right ? 50 + pageX / 2 : pageX / 2;
}

bool isSelected(const FrameKeys& selected, FrameKey key)
{
    return std::find(selected.begin(), selected.end(), key) != selected.end();
}

// The group box's lines in spread percent: page edges, middles and margins of both pages,
// then every unselected frame's edges and gap offsets (half a gap across, as a page is half
// the spread wide).
void groupSnapLines(const Spread& spread, const FrameKeys& selected, const EditorSpacing& spacing, std::vector<double>& linesX,
                    std::vector<double>& linesY)
{
    // The horizontal margin is page percent and so is halved here: a margin of 4 gives lines at 2,
    // 48, 52 and 98. The vertical one needs no conversion.
    linesX = {0, 50, 100, spacing.mX / 2, 50 - spacing.mX / 2, 50 + spacing.mX / 2, 100 - spacing.mX / 2};
    linesY = {0, 50, 100, spacing.mY, 100 - spacing.mY};
    for (PageSide side : kPageSides) {
        const SlotList& page = spread.page(side);
        for (int i = 0; i < static_cast<int>(page.size()); ++i) {
            // Selected frames change with the box; their old edges as lines would make the box
            // stick to where it started.
            if (isSelected(selected, {side, i}))
                continue;
            const Slot& frame = *page[i];
            const double left = spreadPercentX(frame.x, side);
            const double right = left + frame.w / 2;
            // A box edge on one of the two offset lines stands exactly one album gap away from
            // this frame.
            for (double line : {left, right, right + spacing.gapX / 2, left - spacing.gapX / 2})
                linesX.push_back(line);
            const double bottom = frame.y + frame.h;
            for (double line : {frame.y, bottom, bottom + spacing.gapY, frame.y - spacing.gapY})
                linesY.push_back(line);
        }
    }
}

} // namespace

// The four functions below look for their compass letter in this name, so the spelling decides
// which edges a handle drags. A corner has two letters and moves two edges.
std::string_view handleName(ResizeHandle handle)
{
    switch (handle) {
    case ResizeHandle::NW:
        return "nw";
    case ResizeHandle::N:
        return "n";
    case ResizeHandle::NE:
        return "ne";
    case ResizeHandle::E:
        return "e";
    case ResizeHandle::SE:
        return "se";
    case ResizeHandle::S:
        return "s";
    case ResizeHandle::SW:
        return "sw";
    case ResizeHandle::W:
        return "w";
    }
    return "";
}

bool movesLeft(ResizeHandle handle)
{
    return handleName(handle).find('w') != std::string_view::npos;
}

bool movesRight(ResizeHandle handle)
{
    return handleName(handle).find('e') != std::string_view::npos;
}

bool movesTop(ResizeHandle handle)
{
    return handleName(handle).find('n') != std::string_view::npos;
}

bool movesBottom(ResizeHandle handle)
{
    return handleName(handle).find('s') != std::string_view::npos;
}

FrameResizeResult resizeFrame(const Spread& spread, FrameKey key, ResizeHandle handle, double dx, double dy,
                              const EditorSpacing& spacing, PageInches page)
{
    // The key must name an existing frame, as the result is dereferenced unchecked.
    const Slot& frame = *frameAtKey(spread, key);
    FrameResizeResult result;
    Edges edges{frame.x, frame.y, frame.x + frame.w, frame.y + frame.h};
    // The frame is excluded from its own snap lines, otherwise it would be held at its old edges.
    moveEdges(edges, handle, dx, dy, snapLinesX(spread, key.side, {key}, spacing), snapLinesY(spread, key.side, {key}, spacing),
              result.guideX, result.guideY);
    const bool onRight = key.side == PageSide::Right;
    // A frame may cross the fold, so the limits span both pages, expressed in the coordinates of
    // the frame's own page. With a margin of 5, a left page frame may reach from 5 to 195 and a
    // right page frame from -95 to 95.
    const Edges limits{onRight ? spacing.mX - 100 : spacing.mX, spacing.mY, onRight ? 100 - spacing.mX : 200 - spacing.mX,
                       100 - spacing.mY};
    limitEdges(edges, limits);
    // The minimum comes last and therefore wins over the margin limits.
    keepMinimumSize(edges, handle, kMinFramePercent);

    Slot resized = frame;
    resized.x = roundToTenth(edges.left);
    resized.y = roundToTenth(edges.top);
    // Sizes are rounded from the exact edges, not from the rounded position. Edges at 10.04 and
    // 50.06 give x 10.0 and width 40.0, so x + w can differ by a tenth from the rounded right
    // edge.
    resized.w = roundToTenth(edges.right - edges.left);
    resized.h = roundToTenth(edges.bottom - edges.top);
    result.frame = reclampFrameCrop(resized, page);
    return result;
}

SpreadBox selectionBox(const Spread& spread, const FrameKeys& selected)
{
    SpreadBox box;
    // The first frame has to set the box outright: growing it from the default zeros would pin
    // left and top to 0. An empty selection returns those zeros.
    bool first = true;
    for (const FrameKey& key : selected) {
        const Slot& frame = *frameAtKey(spread, key);
        const double left = spreadPercentX(frame.x, key.side);
        const SpreadBox own{left, frame.y, left + frame.w / 2, frame.y + frame.h};
        if (first) {
            box = own;
            first = false;
            continue;
        }
        box.left = std::min(box.left, own.left);
        box.top = std::min(box.top, own.top);
        box.right = std::max(box.right, own.right);
        box.bottom = std::max(box.bottom, own.bottom);
    }
    return box;
}

GroupResizeResult resizeGroup(const Spread& spread, const FrameKeys& selected, ResizeHandle handle, double dx, double dy,
                              const EditorSpacing& spacing, PageInches page)
{
    // Starts from a full copy, so unselected frames carry over and an empty selection returns the
    // spread as it was, with a zero box and no guides.
    GroupResizeResult result{spread, {}, std::nullopt, std::nullopt};
    if (selected.empty())
        return result;
    const SpreadBox oldBox = selectionBox(spread, selected);
    std::vector<double> linesX;
    std::vector<double> linesY;
    groupSnapLines(spread, selected, spacing, linesX, linesY);
    Edges edges{oldBox.left, oldBox.top, oldBox.right, oldBox.bottom};
    moveEdges(edges, handle, dx, dy, linesX, linesY, result.guideX, result.guideY);
    // Spread percent again: the margin is halved across but not down.
    limitEdges(edges, {spacing.mX / 2, spacing.mY, 100 - spacing.mX / 2, 100 - spacing.mY});
    keepMinimumSize(edges, handle, kMinGroupBoxPercent);
    result.box = {edges.left, edges.top, edges.right, edges.bottom};

    // Map on the canvas 0 … 200 across so that gaps compare with the page's own gap size.
    std::vector<AxisFrame> across;
    std::vector<AxisFrame> down;
    // The two lists hold the same rectangles with the axes swapped, so that each map can tell
    // which frames face each other.
    for (const FrameKey& key : selected) {
        const Slot& frame = *frameAtKey(spread, key);
        const double ux = unifiedX(frame, key.side);
        across.push_back({ux, ux + frame.w, frame.y, frame.y + frame.h});
        down.push_back({frame.y, frame.y + frame.h, ux, ux + frame.w});
    }
    // Box edges are doubled from spread percent to the canvas scale; a box left of 10 is 20 there.
    const std::vector<AxisInterval> newX =
        gapKeepingMap(across, {oldBox.left * 2, oldBox.right * 2}, {edges.left * 2, edges.right * 2}, spacing.gapX);
    const std::vector<AxisInterval> newY =
        gapKeepingMap(down, {oldBox.top, oldBox.bottom}, {edges.top, edges.bottom}, spacing.gapY);
    // Both maps answer in the order of `selected`, which is what lets index n join them.
    for (std::size_t n = 0; n < selected.size(); ++n) {
        const FrameKey key = selected[n];
        const double left = std::max(newX[n].start, spacing.mX);
        const double right = std::min(newX[n].end, 200 - spacing.mX);
        const double top = std::max(newY[n].start, spacing.mY);
        const double bottom = std::min(newY[n].end, 100 - spacing.mY);
        Slot mapped = *frameAtKey(spread, key);
        // A frame keeps its page here even when it was mapped across the fold: a right page frame
        // at canvas 90 gets x -10.
        mapped.x = key.side == PageSide::Right ? left - 100 : left;
        mapped.y = top;
        // Trimming to the margins can leave a frame with almost no size or a negative one; the
        // floor catches both.
        mapped.w = std::max(kMinGroupFramePercent, right - left);
        mapped.h = std::max(kMinGroupFramePercent, bottom - top);
        replaceFrameAtKey(result.spread, key, reclampFrameCrop(mapped, page));
    }
    return result;
}

std::vector<AxisInterval> detectGaps(const std::vector<AxisFrame>& frames, double gap)
{
    // A gap of 2 looks up to 8 away; a gap of 0.5 still looks 3 away.
    const double reach = std::max(4 * gap, 3.0);
    std::vector<AxisInterval> found;
    for (std::size_t a = 0; a < frames.size(); ++a) {
        const AxisFrame& before = frames[a];
        // Accepted distances are positive, so -1 can mark frames that are no neighbour.
        std::vector<double> distances(frames.size(), -1);
        double nearest = -1;
        for (std::size_t b = 0; b < frames.size(); ++b) {
            if (b == a)
                continue;
            const AxisFrame& after = frames[b];
            // Two frames form a gap only when they face each other, that is when their extents on
            // the other axis overlap by more than the tolerance.
            const double overlap = std::min(before.crossEnd, after.crossEnd) - std::max(before.crossStart, after.crossStart);
            const double t = after.start - before.end;
            // Written as negated comparisons so that a NaN is rejected as well.
            if (!(overlap > kGapTolerance) || !(t > kGapTolerance) || !(t <= reach))
                continue;
            distances[b] = t;
            if (nearest < 0 || t < nearest)
                nearest = t;
        }
        if (nearest < 0)
            continue;
        // A second pass is needed because the nearest distance is known only after the first.
        // Frames tied for nearest each add an interval, as when one tall frame faces two stacked
        // ones.
        for (std::size_t b = 0; b < frames.size(); ++b)
            if (distances[b] >= 0 && distances[b] - nearest <= kGapTolerance)
                found.push_back({before.end, frames[b].start});
    }

    auto midpoint = [](const AxisInterval& interval) { return (interval.start + interval.end) / 2; };
    // Joining compares an interval with the last group only, so close midpoints must be adjacent.
    std::stable_sort(found.begin(), found.end(),
                     [&](const AxisInterval& x, const AxisInterval& y) { return midpoint(x) < midpoint(y); });
    // With a gap of 2, midpoints up to 0.5 from the group's mean join; below a gap of 0.8 the
    // distance stays at 0.2.
    const double joinDistance = std::max(0.2, gap / 4);
    struct Group {
        AxisInterval span;
        double midpointSum;
        int count;
        double mean() const { return midpointSum / count; }
    };
    std::vector<Group> groups;
    for (const AxisInterval& interval : found) {
        const double mid = midpoint(interval);
        if (!groups.empty() && std::abs(mid - groups.back().mean()) <= joinDistance) {
            Group& group = groups.back();
            // The joined gap covers the union of its intervals, which can be wider than each of
            // them.
            group.span.start = std::min(group.span.start, interval.start);
            group.span.end = std::max(group.span.end, interval.end);
            group.midpointSum += mid;
            ++group.count;
        } else {
            groups.push_back({interval, mid, 1});
        }
    }
    std::vector<AxisInterval> gaps;
    gaps.reserve(groups.size());
    for (const Group& group : groups)
        gaps.push_back(group.span);
    return gaps;
}

std::vector<AxisInterval> gapKeepingMap(const std::vector<AxisFrame>& frames, AxisInterval from, AxisInterval to, double gap)
{
    // Worked example: frames 0 to 40 and 44 to 100 that face each other, mapped from 0…100 to 0…80
    // with a gap of 2. One gap of 4 is found, leaving 96 of old content and 78 of new.
    const std::vector<AxisInterval> gaps = detectGaps(frames, gap);
    double totalGaps = 0;
    for (const AxisInterval& g : gaps)
        totalGaps += g.end - g.start;
    const double oldContent = std::max(kGapTolerance, (from.end - from.start) - totalGaps);
    const double newContent = std::max(kGapTolerance, (to.end - to.start) - static_cast<double>(gaps.size()) * gap);

    // Continuing the example, 40 maps to 40 / 96 * 78 = 32.5 and 44 to the same plus one gap,
    // 34.5; 100 lands on 80.
    auto map = [&](double v) {
        double passed = 0; // length of the gaps that end at or before v
        int passedCount = 0;
        double inside = 0; // the part of a gap that holds v
        for (const AxisInterval& g : gaps) {
            // The tolerance counts a gap as passed for a frame that starts at its end. A start a
            // hair short would otherwise fall inside the gap and lose the gap width.
            if (g.end <= v + kGapTolerance) {
                passed += g.end - g.start;
                ++passedCount;
            } else if (v > g.start) {
                // Taking this part off collapses positions inside a gap onto its start: 42 in the
                // example also maps to 32.5.
                inside += v - g.start;
            }
        }
        return to.start + (v - from.start - passed - inside) / oldContent * newContent + passedCount * gap;
    };
    std::vector<AxisInterval> mapped;
    mapped.reserve(frames.size());
    for (const AxisFrame& frame : frames)
        mapped.push_back({map(frame.start), map(frame.end)});
    return mapped;
}

} // namespace quillory
