/*
 * Computes zoom steps and panned crops as plain values, storing nothing.
 */
#include "layout/PhotoAdjustment.h"

#include "document/BlankSpread.h"

#include <algorithm>

namespace quillory {

std::optional<double> steppedScale(double scale, double delta, ZoomRounding rounding)
{
    const double sum = scale + delta;
    const double next = rounding == ZoomRounding::BeforeLimits ? std::clamp(roundToTenth(sum), kMinPhotoScale, kMaxPhotoScale)
                                                               : std::clamp(sum, kMinPhotoScale, kMaxPhotoScale);
    // At scale 3 a step of +0.1 is limited back to 3, so there is no change to report.
    if (next == scale)
        return std::nullopt;
    // AfterLimits compares the unrounded value above and rounds only here.
    return rounding == ZoomRounding::AfterLimits ? roundToTenth(next) : next;
}

Point pannedCrop(Point startCrop, double movementX, double movementY, double pixelsPerUnit)
{
    // Thirty pixels at 10 pixels per unit move the crop by 3.
    return {startCrop.x + movementX / pixelsPerUnit, startCrop.y + movementY / pixelsPerUnit};
}

} // namespace quillory
