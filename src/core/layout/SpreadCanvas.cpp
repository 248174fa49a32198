#include "SpreadCanvas.h"

#include "SpacingClusters.h"
#include "document/BlankSpread.h"

#include <algorithm>

namespace quillory {

namespace {
constexpr double kCanvasWidth = 200;
constexpr double kFarCanvasBorder = 199.99;
constexpr double kNearBorder = 0.01;
constexpr double kFarBorder = 99.99;
} // namespace

bool crossesCrease(const Spread& spread)
{
    for (const SlotRef& frame : spread.left)
        if (frame->image && frame->x + frame->w > 100 + kCreaseTolerance)
            return true;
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

std::string reprefixSlotId(const std::string& id, bool rightPage)
{
    if (id.starts_with("l-") || id.starts_with("r-"))
        return std::string(rightPage ? "r-" : "l-") + id.substr(2);
    return id;
}

SpreadPages applySpreadSpacing(const UnifiedFrames& frames, const PageSpacing& spacing)
{
    const PageSpacing& s = spacing;
    const double contentWidth = kCanvasWidth - 2 * s.mX;
    const double contentHeight = 100 - 2 * s.mY;
    SpreadPages pages;
    for (const UnifiedFrame& f : frames) {
        double left = s.mX + f.ux / kCanvasWidth * contentWidth;
        double right = s.mX + (f.ux + f.uw) / kCanvasWidth * contentWidth;
        double top = s.mY + f.y / 100 * contentHeight;
        double bottom = s.mY + (f.y + f.h) / 100 * contentHeight;
        if (!(f.ux <= kNearBorder))
            left += s.gX;
        if (!(f.ux + f.uw >= kFarCanvasBorder))
            right -= s.gX;
        if (!(f.y <= kNearBorder))
            top += s.gY;
        if (!(f.y + f.h >= kFarBorder))
            bottom -= s.gY;

        const double y = roundToTenth(top);
        const double height = roundToTenth(std::max(1.0, bottom - y));
        const double width = std::max(1.0, right - left);
        const bool rightPage = !(left + width / 2 < 100);

        auto frame = std::make_shared<Slot>(*f.frame);
        frame->x = roundToTenth(rightPage ? left - 100 : left);
        frame->y = y;
        frame->w = roundToTenth(width);
        frame->h = height;
        frame->id = reprefixSlotId(frame->id, rightPage);
        (rightPage ? pages.right : pages.left).push_back(std::move(frame));
    }
    return pages;
}

} // namespace quillory
