/*
 * Reduces pool photos to the shape data that layouts use and supplies a usable ratio when that
 * data is not.
 */
#include "layout/LayoutPhoto.h"

#include <cmath>

namespace quillory {

LayoutPhoto layoutPhotoOf(const PoolPhoto& photo)
{
    return {photo.aspectRatio, photo.smartSquare.value_or(false), std::nullopt};
}

std::vector<LayoutPhoto> layoutPhotosOf(const std::vector<PhotoRef>& photos)
{
    std::vector<LayoutPhoto> result;
    result.reserve(photos.size());
    // A null photo gets a default entry instead of being skipped, so indexes keep matching the
    // input list.
    for (const PhotoRef& photo : photos)
        result.push_back(photo ? layoutPhotoOf(*photo) : LayoutPhoto{});
    return result;
}

double layoutRatio(const LayoutPhoto& photo)
{
    // A zero, negative, infinite or NaN override falls through to the photo's own ratio.
    if (photo.layoutAspectRatio && *photo.layoutAspectRatio > 0 && std::isfinite(*photo.layoutAspectRatio))
        return *photo.layoutAspectRatio;
    if (std::isfinite(photo.aspectRatio) && photo.aspectRatio > 0)
        return photo.aspectRatio;
    return 1;
}

double editorialAspect(const LayoutPhoto& photo)
{
    if (std::isfinite(photo.aspectRatio) && photo.aspectRatio > 0)
        return photo.aspectRatio;
    return 1;
}

} // namespace quillory
