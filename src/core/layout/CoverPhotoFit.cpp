/*
 * Fits the cover's two photos to their regions and edits their zoom, angle, pan and flip. Edits
 * return a changed copy and leave the input alone. Zoom and rotation set their field and then
 * refit, as the permitted crop depends on both; pan fits a moved crop directly.
 */
#include "layout/CoverPhotoFit.h"

#include "layout/PhotoAdjustment.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillory {

namespace {

// std::clamp passes NaN through, so it has to be replaced before the crop is limited.
double numberOr0(double value)
{
    return std::isnan(value) ? 0 : value;
}

// Member pointers for one side, so each edit is written once for back and front.
struct SideFields {
    PhotoRef CoverFields::*image;
    std::optional<Point> CoverFields::*crop;
    std::optional<double> CoverFields::*scale;
    std::optional<double> CoverFields::*rotation;
    std::optional<bool> CoverFields::*flipH;
    std::optional<bool> CoverFields::*flipV;
};

SideFields fieldsOf(CoverSide side)
{
    if (side == CoverSide::Back)
        return {&CoverFields::backImage,    &CoverFields::backCrop,  &CoverFields::backScale,
                &CoverFields::backRotation, &CoverFields::backFlipH, &CoverFields::backFlipV};
    return {&CoverFields::frontImage,    &CoverFields::frontCrop,  &CoverFields::frontScale,
            &CoverFields::frontRotation, &CoverFields::frontFlipH, &CoverFields::frontFlipV};
}

// Stores `scale`, `degrees` and the crop fitted with them and the side's aspect.
CoverFields withFittedCrop(const CoverFields& cover, CoverSide side, CoverRegion region, Point crop,
                           std::optional<double> aspect = std::nullopt)
{
    // Only the crop is written. Scale and rotation are read from `cover`, so callers must set them
    // beforehand.
    const SideFields f = fieldsOf(side);
    CoverFields changed = cover;
    const CoverPhotoFit fit = fitCoverPhoto(region.w, region.h, aspect.value_or(coverPhotoAspect(cover, side)),
                                            (cover.*f.scale).value_or(1.0), crop, (cover.*f.rotation).value_or(0.0));
    changed.*f.crop = fit.crop;
    return changed;
}

} // namespace

// Needs a positive aspect. Region 10 by 8, aspect 1.5, scale 1, no rotation: the image is 12 by 8,
// the slack 1 and 0, and crop (3, 2) becomes (1, 0). At 90 degrees the bounds swap to 8 by 10, the
// image is 15 by 10, and the same crop becomes (0, 2).
CoverPhotoFit fitCoverPhoto(double regionWidth, double regionHeight, double aspect, double scale, Point crop, double degrees)
{
    const double z = std::max(1.0, scale);
    const double radians = degrees * std::numbers::pi / 180;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // The region's extent measured along the photo's own axes.
    const double boundW = std::abs(c) * regionWidth + std::abs(s) * regionHeight;
    const double boundH = std::abs(s) * regionWidth + std::abs(c) * regionHeight;
    // The larger of the heights needed to cover each bound, so neither direction leaves a gap.
    const double imageH = std::max(boundH, boundW / aspect) * z;
    const double imageW = imageH * aspect;
    const double slackX = std::max(0.0, (imageW - boundW) / 2);
    const double slackY = std::max(0.0, (imageH - boundH) / 2);

    const double x = numberOr0(crop.x);
    const double y = numberOr0(crop.y);
    // The crop is turned into the photo's axes, where the slack is a plain range, and turned back
    // on return.
    const double u = std::clamp(c * x + s * y, -slackX, slackX);
    const double v = std::clamp(-s * x + c * y, -slackY, slackY);
    return {{imageW, imageH}, {c * u - s * v, s * u + c * v}};
}

double coverPhotoAspect(const CoverFields& cover, CoverSide side)
{
    const PhotoRef& photo = cover.*fieldsOf(side).image;
    if (photo && photo->aspectRatio > 0)
        return photo->aspectRatio;
    return 1;
}

CoverFields refitCoverPhoto(const CoverFields& cover, CoverSide side, CoverRegion region, std::optional<double> aspect)
{
    return withFittedCrop(cover, side, region, (cover.*fieldsOf(side).crop).value_or(Point{}), aspect);
}

std::optional<CoverFields> zoomCoverPhoto(const CoverFields& cover, CoverSide side, double delta, CoverRegion region)
{
    const SideFields f = fieldsOf(side);
    // No value means the step changed nothing, which tells the caller there is no edit to record.
    const std::optional<double> next = steppedScale((cover.*f.scale).value_or(1.0), delta, ZoomRounding::BeforeLimits);
    if (!next)
        return std::nullopt;
    CoverFields changed = cover;
    changed.*f.scale = *next;
    // Zooming out shrinks the slack: for a 10 by 8 region and aspect 1.5, it falls from 7 at zoom
    // 2 to 6.4 at 1.9, pulling in a crop at the edge.
    return refitCoverPhoto(changed, side, region);
}

CoverFields rotateCoverPhoto(const CoverFields& cover, CoverSide side, double delta, CoverRegion region)
{
    const SideFields f = fieldsOf(side);
    CoverFields changed = cover;
    changed.*f.rotation = (cover.*f.rotation).value_or(0.0) + delta;
    return refitCoverPhoto(changed, side, region);
}

CoverFields panCoverPhoto(const CoverFields& cover, CoverSide side, Point startCrop, double movementX, double movementY,
                          double pixelsPerInch, CoverRegion region)
{
    // Counts from `startCrop`, not the cover's current crop, so the movement must be the total
    // since that crop was taken.
    return withFittedCrop(cover, side, region, pannedCrop(startCrop, movementX, movementY, pixelsPerInch));
}

// Needs no refit, since the fit does not depend on the flip flags.
CoverFields flipCoverPhoto(const CoverFields& cover, CoverSide side, bool horizontal)
{
    const SideFields f = fieldsOf(side);
    CoverFields changed = cover;
    auto member = horizontal ? f.flipH : f.flipV;
    changed.*member = toggled(cover.*member);
    return changed;
}

} // namespace quillory
