/*
 * Computes how a photo covers its frame: the base image size, the extra scale a rotation needs,
 * the range of the crop offset, and the transform that joins them for drawing. The transform takes
 * the stored crop as it is, so clampFrameCrop has to be applied when a frame is edited, not when
 * it is drawn.
 */
#include "layout/FrameGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quillory {

namespace {

// Both checks come before std::clamp, which needs ordered limits and would pass NaN through. The
// negated comparison also catches a NaN limit.
double clampSymmetric(double value, double limit)
{
    if (!(limit > 0))
        return 0;
    if (std::isnan(value))
        return 0;
    return std::clamp(value, -limit, limit);
}

} // namespace

ImageSize coverFit(double frameWidth, double frameHeight, double aspect)
{
    // In a 300 × 200 frame an aspect of 2 gives 400 × 200, and an aspect of 1 gives 300 × 300.
    const double frameAspect = frameWidth / frameHeight;
    if (aspect > frameAspect)
        return {frameHeight * aspect, frameHeight};
    return {frameWidth, frameWidth / aspect};
}

double rotationCoverFactor(double degrees, double frameWidth, double frameHeight)
{
    if (degrees == 0 || !(frameWidth > 0) || !(frameHeight > 0))
        return 1;
    const double t = std::abs(degrees * std::numbers::pi / 180);
    const double longer = std::max(frameWidth, frameHeight);
    const double shorter = std::min(frameWidth, frameHeight);
    // Along one image axis the turned frame needs cos + (h / w) · sin of its own side, along the
    // other the inverse ratio. Using the larger ratio covers both: a 300 × 200 frame turned by 90°
    // gives 1.5.
    const double d = longer / shorter;
    return std::abs(std::cos(t)) + d * std::abs(std::sin(t));
}

Point clampFrameCrop(const std::optional<Point>& crop, double frameWidth, double frameHeight, double aspect, double scale)
{
    if (!crop)
        return {};
    if (!(frameWidth > 0) || !(frameHeight > 0) || !(aspect > 0))
        return *crop;
    // A zoom below 1 counts as 1, so the image is never taken as smaller than the frame.
    const double z = std::max(1.0, scale);
    double zoomedWidth;
    double zoomedHeight;
    if (aspect > frameWidth / frameHeight) {
        zoomedHeight = frameHeight * z;
        zoomedWidth = zoomedHeight * aspect;
    } else {
        zoomedWidth = frameWidth * z;
        zoomedHeight = zoomedWidth / aspect;
    }
    // The image is centred, so it can shift by half its overhang: 400 wide in a 300 frame allows
    // 50 either way.
    const double slackX = std::max(0.0, (zoomedWidth - frameWidth) / 2);
    const double slackY = std::max(0.0, (zoomedHeight - frameHeight) / 2);
    return {clampSymmetric(crop->x, slackX), clampSymmetric(crop->y, slackY)};
}

double framePhotoAspect(const Slot& frame)
{
    if (frame.image && frame.image->aspectRatio > 0)
        return frame.image->aspectRatio;
    return 1;
}

ImageSize frameSizeInUnits(const Slot& frame, PageInches page)
{
    return {frame.w / 100 * kPageWidthUnits, frame.h / 100 * pageHeightUnits(page)};
}

FrameImageTransform frameImageTransform(const Slot& frame, double frameWidth, double frameHeight, double unitScale,
                                        std::optional<double> aspect)
{
    FrameImageTransform t;
    t.imageSize = coverFit(frameWidth, frameHeight, aspect ? *aspect : framePhotoAspect(frame));
    t.translateX = frame.crop.x * unitScale;
    t.translateY = frame.crop.y * unitScale;
    t.rotationDegrees = frame.rotationOr0();
    const double factor = rotationCoverFactor(t.rotationDegrees, frameWidth, frameHeight);
    // Mirroring is a negative scale applied before the rotation, so a mirrored photo still turns
    // in the same direction.
    t.scaleX = frame.scaleOr1() * factor * (frame.isFlippedH() ? -1 : 1);
    t.scaleY = frame.scaleOr1() * factor * (frame.isFlippedV() ? -1 : 1);

    // translate · rotate · scale, applied to image points from the right.
    const double radians = t.rotationDegrees * std::numbers::pi / 180;
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    t.matrix = {cosine * t.scaleX, sine * t.scaleX, -sine * t.scaleY, cosine * t.scaleY, t.translateX, t.translateY};
    return t;
}

} // namespace quillory
