#pragma once
// The back and front photos of the cover: an exact fit for any rotation. The image is sized
// so that the rotated region fits inside it, and the crop is limited along the photo's own
// axes. Regions and crops are in inches.

#include "document/Album.h"
#include "layout/FrameGeometry.h"

#include <optional>

namespace quillory {

struct CoverPhotoFit {
    ImageSize image; // drawn centred on the region, then translated by crop and rotated
    Point crop;
};

CoverPhotoFit fitCoverPhoto(double regionWidth, double regionHeight, double aspect, double scale, Point crop, double degrees);

enum class CoverSide { Back, Front };

struct CoverRegion {
    double w = 0;
    double h = 0;
};

// The side's photo aspect: its aspectRatio, or 1 when there is no photo or it is not positive.
double coverPhotoAspect(const CoverFields& cover, CoverSide side);

// The side's crop fitted again to its region, scale and angle; `aspect` overrides the stored
// aspect (after a decoded aspect replaced it).
CoverFields refitCoverPhoto(const CoverFields& cover, CoverSide side, CoverRegion region,
                            std::optional<double> aspect = std::nullopt);

// Zoom by `delta` (±0.1): rounded to one decimal, then limited to 1…3; nothing when unchanged.
std::optional<CoverFields> zoomCoverPhoto(const CoverFields& cover, CoverSide side, double delta, CoverRegion region);

// Rotate by `delta` degrees; cover angles are neither rounded nor wrapped.
CoverFields rotateCoverPhoto(const CoverFields& cover, CoverSide side, double delta, CoverRegion region);

// A pan from the fitted `startCrop` by a pointer movement in screen pixels.
CoverFields panCoverPhoto(const CoverFields& cover, CoverSide side, Point startCrop, double movementX, double movementY,
                          double pixelsPerInch, CoverRegion region);

CoverFields flipCoverPhoto(const CoverFields& cover, CoverSide side, bool horizontal);

} // namespace quillory
