/*
 * Applies zoom, rotation, mirroring and panning to a copy of the frame and leaves the input
 * unchanged. Edits that set zoom, angle or crop end in reclampFrameCrop, which must run after the
 * new value is stored, since it reads the zoom and crop from the frame.
 */
#include "layout/FramePhotoOperations.h"

#include "document/BlankSpread.h"

#include <cmath>

namespace quillory {

Slot reclampFrameCrop(const Slot& frame, PageInches page, std::optional<double> aspect)
{
    const ImageSize size = frameSizeInUnits(frame, page);
    Slot changed = frame;
    changed.crop = clampFrameCrop(frame.crop, size.w, size.h, aspect.value_or(framePhotoAspect(frame)), frame.scaleOr1());
    return changed;
}

std::optional<Slot> zoomFramePhoto(const Slot& frame, double delta, PageInches page)
{
    const std::optional<double> next = steppedScale(frame.scaleOr1(), delta, ZoomRounding::AfterLimits);
    if (!next)
        return std::nullopt;
    Slot changed = frame;
    changed.scale = *next;
    return reclampFrameCrop(changed, page);
}

Slot rotateFramePhoto(const Slot& frame, double delta, PageInches page)
{
    double next = roundToTenth(frame.rotationOr0() + delta);
    // 170 + 20 gives −170, and exactly −180 becomes 180. One turn at most is added or taken, which
    // suffices while the sum lies between −540 and 540.
    if (next <= -180)
        next += 360;
    else if (next > 180)
        next -= 360;
    Slot changed = frame;
    changed.rotation = next;
    return reclampFrameCrop(changed, page);
}

Slot flipFramePhoto(const Slot& frame, bool horizontal)
{
    Slot changed = frame;
    auto& flag = horizontal ? changed.flipH : changed.flipV;
    // Mirroring leaves the image size as it was, so the crop needs no new clamping.
    flag = toggled(flag);
    return changed;
}

Slot panFramePhoto(const Slot& frame, Point startCrop, double movementX, double movementY, double zoom, PageInches page)
{
    Slot changed = frame;
    // Counted from the crop at the start, not the frame's current one, so repeated calls during
    // one pan do not add up.
    changed.crop = pannedCrop(startCrop, movementX, movementY, zoom);
    return reclampFrameCrop(changed, page);
}

std::optional<double> correctedAspect(double storedAspect, double decodedWidth, double decodedHeight)
{
    if (!(decodedWidth > 0) || !(decodedHeight > 0))
        return std::nullopt;
    const double decoded = decodedWidth / decodedHeight;
    if (!std::isfinite(decoded))
        return std::nullopt;
    // A NaN stored aspect fails this comparison, so the decoded one replaces it.
    if (std::abs(decoded - storedAspect) < kAspectCorrectionThreshold)
        return std::nullopt;
    return decoded;
}

} // namespace quillory
