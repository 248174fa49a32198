/*
 * Maps rectangles that fill a content square to page rectangles with margins around and gaps
 * between them. spacedEdges does the arithmetic for one rectangle, and applySpacing runs it over a
 * page's frames and rounds.
 */
#include "layout/FrameSpacing.h"

#include "document/BlankSpread.h"

#include <algorithm>

namespace quillory {

// The far border of a page canvas is the one the constant names.
static_assert(100 - kNearBorder == kFarBorder);

PageEdges spacedEdges(double x, double y, double w, double h, const PageSpacing& spacing, double canvasWidth)
{
    const PageSpacing& s = spacing;
    const double contentWidth = canvasWidth - 2 * s.mX;
    const double contentHeight = 100 - 2 * s.mY;
    PageEdges e;
    // With a margin of 5 on a canvas of 100, x 0 maps to 5, 50 to 50 and 100 to 95.
    e.left = s.mX + x / canvasWidth * contentWidth;
    e.right = s.mX + (x + w) / canvasWidth * contentWidth;
    e.top = s.mY + y / 100 * contentHeight;
    e.bottom = s.mY + (y + h) / 100 * contentHeight;
    // Only inner edges give way, each by its own half; two neighbours together open the full gap.
    if (!(x <= kNearBorder))
        e.left += s.gX;
    if (!(x + w >= canvasWidth - kNearBorder))
        e.right -= s.gX;
    if (!(y <= kNearBorder))
        e.top += s.gY;
    if (!(y + h >= kFarBorder))
        e.bottom -= s.gY;
    return e;
}

SlotList applySpacing(const SlotList& contentFrames, const std::optional<PageSpacing>& spacing)
{
    if (!spacing)
        return contentFrames;
    SlotList frames;
    frames.reserve(contentFrames.size());
    for (const SlotRef& frame : contentFrames) {
        const PageEdges e = spacedEdges(frame->x, frame->y, frame->w, frame->h, *spacing, 100);
        // The copy leaves the shared input frame untouched.
        auto spaced = std::make_shared<Slot>(*frame);
        spaced->x = roundToTenth(e.left);
        spaced->y = roundToTenth(e.top);
        // Keeps a frame visible when the gaps use up its size.
        spaced->w = roundToTenth(std::max(1.0, e.right - e.left));
        spaced->h = roundToTenth(std::max(1.0, e.bottom - e.top));
        frames.push_back(std::move(spaced));
    }
    return frames;
}

} // namespace quillory
