#pragma once
// What the layout engine knows of a photo: its shape, and whether it is a padded square.

#include "document/Album.h"

#include <optional>
#include <vector>

namespace quillory {

struct LayoutPhoto {
    double aspectRatio = 1;
    bool smartSquare = false;
    // Set by the engine on temporary copies to lay a photo out as if it had this shape.
    std::optional<double> layoutAspectRatio;
};

LayoutPhoto layoutPhotoOf(const PoolPhoto& photo);
std::vector<LayoutPhoto> layoutPhotosOf(const std::vector<PhotoRef>& photos);

// The ratio the engine lays a photo out with: layoutAspectRatio when positive, else
// aspectRatio when finite and positive, else 1.
double layoutRatio(const LayoutPhoto& photo);

// The ratio designed (editorial) layouts keep: aspectRatio, 1 when missing or unusable.
double editorialAspect(const LayoutPhoto& photo);

} // namespace quillory
