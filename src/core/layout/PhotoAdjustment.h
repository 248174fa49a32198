#pragma once
// What the photo in a frame and the cover's back and front photos share when the user
// adjusts them: the zoom limits and steps, the zoom step, panning and mirroring. Frames keep
// their crops in layout units, cover photos in inches; callers fit the crop again afterwards.

#include "document/Album.h"

#include <optional>

namespace quillory {

inline constexpr double kMinPhotoScale = 1;
inline constexpr double kMaxPhotoScale = 3;
inline constexpr double kZoomStep = 0.1;
inline constexpr double kRotateStep = 1;

// Where rounding to one decimal comes in a zoom step: a frame limits the sum and stores it
// rounded; a cover photo rounds the sum, then limits it.
enum class ZoomRounding { AfterLimits, BeforeLimits };

// The zoom after a step of `delta`; none when the limits leave it where it was.
std::optional<double> steppedScale(double scale, double delta, ZoomRounding rounding);

// The crop after a pointer movement in screen pixels, at `pixelsPerUnit` pixels per crop unit.
Point pannedCrop(Point startCrop, double movementX, double movementY, double pixelsPerUnit);

// A mirror flag switched over; absent counts as off.
inline bool toggled(const std::optional<bool>& flag)
{
    return !flag.value_or(false);
}

} // namespace quillory
