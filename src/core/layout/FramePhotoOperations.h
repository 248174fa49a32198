#pragma once
// Edits of the photo inside a frame. Each returns the changed frame; the crop is clamped again
// whenever the zoom, the frame size or the photo's aspect changes.

#include "layout/FrameGeometry.h"
#include "layout/PhotoAdjustment.h"

#include <optional>

namespace quillory {

// Decoded aspects closer than this to the stored one are measuring noise.
inline constexpr double kAspectCorrectionThreshold = 0.002;

// The frame's crop clamped to its current size, photo and zoom. `aspect` overrides the
// photo's stored aspect (used when the decoded aspect replaces it).
Slot reclampFrameCrop(const Slot& frame, PageInches page, std::optional<double> aspect = std::nullopt);

// Zoom by `delta` (±0.1), limited to 1…3; nothing when the limit leaves the zoom unchanged.
std::optional<Slot> zoomFramePhoto(const Slot& frame, double delta, PageInches page);

// Rotate by `delta` degrees, rounded to one decimal and wrapped into (−180, 180].
Slot rotateFramePhoto(const Slot& frame, double delta, PageInches page);

Slot flipFramePhoto(const Slot& frame, bool horizontal);

// A pan from `startCrop` by a pointer movement in screen pixels at the editor's `zoom`.
Slot panFramePhoto(const Slot& frame, Point startCrop, double movementX, double movementY, double zoom, PageInches page);

// The decoded aspect when it should replace the stored one (differs by 0.002 or more, or the
// stored one is unusable); nothing otherwise or when the decoded size is unusable.
std::optional<double> correctedAspect(double storedAspect, double decodedWidth, double decodedHeight);

} // namespace quillory
