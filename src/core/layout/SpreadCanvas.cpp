/*
 * Treats the photo frames of both pages as one strip 200 wide, so that a frame over the crease is
 * evened out and spaced as a single piece. unifiedFrames builds the strip, normaliseUnified aligns
 * its edges, and applySpreadSpacing turns it back into two pages. Frames without a photo are
 * dropped at the first step and so are absent from the resulting pages.
 */
#include "layout/SpreadCanvas.h"

#include "layout/FrameSpacing.h"
#include "layout/SpacingClusters.h"
#include "document/BlankSpread.h"

#include <algorithm>

namespace quillory {

namespace {
constexpr double kCanvasWidth = 200;
static_assert(kCanvasWidth - kNearBorder == 199.99);
} // namespace

bool crossesCrease(const Spread& spread)
{
    for (const SlotRef& frame : spread.left)
        if (frame->image && frame->x + frame->w > 100 + kCreaseTolerance)
            return true;
    // Right-page x counts from the crease, so a negative x lies on the left page.
    for (const SlotRef& frame : spread.right)
        if (frame->image && frame->x < -kCreaseTolerance)
            return true;
    return false;
}

UnifiedFrames unifiedFrames(const Spread& spread)
{
    UnifiedFrames frames;
    for (const SlotRef& frame : spread.left)
        if (frame->image)
            frames.push_back({frame, frame->x, frame->w, frame->y, frame->h});
    for (const SlotRef& frame : spread.right)
        if (frame->image)
            frames.push_back({frame, 100 + frame->x, frame->w, frame->y, frame->h});
    return frames;
}

UnifiedFrames normaliseUnified(const UnifiedFrames& frames, double xTolerance, double yTolerance)
{
    std::vector<EdgeRect> rects;
    for (const UnifiedFrame& f : frames)
        rects.push_back({f.ux, f.y, f.uw, f.h});
    const std::vector<EdgeRect> normalised = normaliseRects(rects, xTolerance, yTolerance, kCanvasWidth, 100);
    UnifiedFrames result;
    for (std::size_t i = 0; i < frames.size(); ++i)
        result.push_back({frames[i].frame, normalised[i].x, normalised[i].w, normalised[i].y, normalised[i].h});
    return result;
}

std::string reprefixSlotId(const std::string& id, PageSide side)
{
    if (id.starts_with("l-") || id.starts_with("r-"))
        return std::string(side == PageSide::Right ? "r-" : "l-") + id.substr(2);
    return id;
}

SpreadPages applySpreadSpacing(const UnifiedFrames& frames, const PageSpacing& spacing)
{
    SpreadPages pages;
    for (const UnifiedFrame& f : frames) {
        const PageEdges e = spacedEdges(f.ux, f.y, f.uw, f.h, spacing, kCanvasWidth);
        const double y = roundToTenth(e.top);
        // Measured from the rounded top, so the bottom edge stays close to its place: top 10.04
        // and bottom 50.06 give y 10.0 and height 40.1, ending at 50.1.
        const double height = roundToTenth(std::max(1.0, e.bottom - y));
        const double width = std::max(1.0, e.right - e.left);
        // A centre exactly on the crease goes right. A frame at 80 and 50 wide has its centre at
        // 105, so it becomes a right-page frame with x -20.
        const PageSide side = e.left + width / 2 < 100 ? PageSide::Left : PageSide::Right;

        auto frame = std::make_shared<Slot>(*f.frame);
        frame->x = roundToTenth(side == PageSide::Right ? e.left - 100 : e.left);
        frame->y = y;
        frame->w = roundToTenth(width);
        frame->h = height;
        frame->id = reprefixSlotId(frame->id, side);
        (side == PageSide::Right ? pages.right : pages.left).push_back(std::move(frame));
    }
    return pages;
}

} // namespace quillory
