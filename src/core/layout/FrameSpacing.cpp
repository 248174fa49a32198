#include "FrameSpacing.h"

#include "document/BlankSpread.h"

#include <algorithm>

namespace quillory {

SlotList applySpacing(const SlotList& contentFrames, const std::optional<PageSpacing>& spacing)
{
    if (!spacing)
        return contentFrames;
    const PageSpacing& s = *spacing;
    const double contentWidth = 100 - 2 * s.mX;
    const double contentHeight = 100 - 2 * s.mY;
    SlotList frames;
    frames.reserve(contentFrames.size());
    for (const SlotRef& frame : contentFrames) {
        double left = s.mX + frame->x / 100 * contentWidth;
        double right = s.mX + (frame->x + frame->w) / 100 * contentWidth;
        double top = s.mY + frame->y / 100 * contentHeight;
        double bottom = s.mY + (frame->y + frame->h) / 100 * contentHeight;
        if (!(frame->x <= kNearBorder))
            left += s.gX;
        if (!(frame->x + frame->w >= kFarBorder))
            right -= s.gX;
        if (!(frame->y <= kNearBorder))
            top += s.gY;
        if (!(frame->y + frame->h >= kFarBorder))
            bottom -= s.gY;
        auto spaced = std::make_shared<Slot>(*frame);
        spaced->x = roundToTenth(left);
        spaced->y = roundToTenth(top);
        spaced->w = roundToTenth(std::max(1.0, right - left));
        spaced->h = roundToTenth(std::max(1.0, bottom - top));
        frames.push_back(std::move(spaced));
    }
    return frames;
}

} // namespace quillory
