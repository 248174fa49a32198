#include "layout/CoverPhotoFit.h"
#include "layout/FrameGeometry.h"
#include "layout/FramePhotoOperations.h"

#include "layout/LayoutFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quillory {
namespace {

using testing::kSquarePage;
using testing::photoWithAspect;

// A frame of 100 × 100 layout units on a 10x10 page.
Slot squareFrame(double aspect)
{
    Slot frame;
    frame.w = 25;
    frame.h = 25;
    frame.image = photoWithAspect(aspect);
    return frame;
}

TEST(GeometryCoverFit, ShorterSideSpansTheFrame)
{
    const ImageSize landscape = coverFit(100, 100, 1.5);
    EXPECT_DOUBLE_EQ(landscape.w, 150);
    EXPECT_DOUBLE_EQ(landscape.h, 100);
    const ImageSize portrait = coverFit(200, 100, 0.5);
    EXPECT_DOUBLE_EQ(portrait.w, 200);
    EXPECT_DOUBLE_EQ(portrait.h, 400);
}

TEST(GeometryCropLimit, LandscapeInSquareFrame)
{
    struct Case {
        double scale;
        Point requested;
        Point expected;
    };
    const Case cases[] = {
        {1, {40, 10}, {25, 0}}, // image 150 × 100: x within ±25, y forced to 0
        {1, {-40, -10}, {-25, 0}},     {1, {12, 0}, {12, 0}},   {2, {150, 70}, {100, 50}}, // image 300 × 200
        {2, {-150, -70}, {-100, -50}}, {0.5, {40, 0}, {25, 0}},                            // zoom below 1 counts as 1
    };
    for (const Case& c : cases) {
        const Point clamped = clampFrameCrop(c.requested, 100, 100, 1.5, c.scale);
        EXPECT_DOUBLE_EQ(clamped.x, c.expected.x) << "scale " << c.scale << " x " << c.requested.x;
        EXPECT_DOUBLE_EQ(clamped.y, c.expected.y) << "scale " << c.scale << " y " << c.requested.y;
    }
}

TEST(GeometryCropLimit, MissingAndDegenerateInputs)
{
    EXPECT_EQ(clampFrameCrop(std::nullopt, 100, 100, 1.5, 1), (Point{0, 0}));
    EXPECT_EQ(clampFrameCrop(Point{7, 9}, 0, 100, 1.5, 1), (Point{7, 9}));
    EXPECT_EQ(clampFrameCrop(Point{7, 9}, 100, 100, 0, 1), (Point{7, 9}));
    const Point notANumber = clampFrameCrop(Point{std::nan(""), 5}, 100, 100, 0.5, 1);
    EXPECT_EQ(notANumber, (Point{0, 5}));
}

TEST(GeometryRotationFactor, KeepsTheFrameCovered)
{
    const double ten = 10 * std::numbers::pi / 180;
    EXPECT_DOUBLE_EQ(rotationCoverFactor(10, 200, 100), std::cos(ten) + 2 * std::sin(ten));
    EXPECT_NEAR(rotationCoverFactor(10, 200, 100), 1.33, 0.005);
    EXPECT_DOUBLE_EQ(rotationCoverFactor(-10, 100, 200), rotationCoverFactor(10, 200, 100));
    EXPECT_EQ(rotationCoverFactor(0, 200, 100), 1);
    EXPECT_EQ(rotationCoverFactor(30, 0, 100), 1);
}

// Every frame corner, taken back into the image's own coordinates, must lie on the image:
// the drawn photo covers the frame whatever the angle, zoom and mirroring.
TEST(GeometryFrameTransform, RotatedPhotoCoversTheFrame)
{
    for (double degrees : {0.0, 10.0, -30.0, 45.0, 90.0, 179.0}) {
        for (bool flip : {false, true}) {
            Slot frame = squareFrame(1.5);
            frame.rotation = degrees;
            frame.flipH = flip;
            const double frameW = 200;
            const double frameH = 100;
            const FrameImageTransform t = frameImageTransform(frame, frameW, frameH, 1);
            const Affine2D& m = t.matrix;
            const double det = m.a * m.d - m.b * m.c;
            for (double cx : {-frameW / 2, frameW / 2}) {
                for (double cy : {-frameH / 2, frameH / 2}) {
                    const double px = cx - m.e;
                    const double py = cy - m.f;
                    const double ix = (m.d * px - m.c * py) / det;
                    const double iy = (-m.b * px + m.a * py) / det;
                    EXPECT_LE(std::abs(ix), t.imageSize.w / 2 + 1e-9) << degrees;
                    EXPECT_LE(std::abs(iy), t.imageSize.h / 2 + 1e-9) << degrees;
                }
            }
        }
    }
}

TEST(GeometryFrameTransform, TranslateRotateScaleInThatOrder)
{
    Slot frame = squareFrame(1.5);
    frame.crop = {10, 5};
    frame.rotation = 90;
    frame.scale = 2;
    frame.flipH = true;
    const FrameImageTransform t = frameImageTransform(frame, 100, 100, 3);
    EXPECT_DOUBLE_EQ(t.translateX, 30);
    EXPECT_DOUBLE_EQ(t.translateY, 15);
    const double factor = rotationCoverFactor(90, 100, 100);
    EXPECT_DOUBLE_EQ(t.scaleX, -2 * factor);
    EXPECT_DOUBLE_EQ(t.scaleY, 2 * factor);
    // The image's right edge point: mirrored to the left, then turned a quarter clockwise
    // (y down), so it ends up above the centre, then moved by the crop.
    const Point mapped = t.matrix.map({1, 0});
    EXPECT_NEAR(mapped.x, 30, 1e-9);
    EXPECT_NEAR(mapped.y, 15 - 2 * factor, 1e-9);
}

TEST(GeometryFrameOperations, RotateRoundsAndWraps)
{
    struct Case {
        double from, delta, expected;
    };
    const Case cases[] = {{180, 1, -179}, {-179.5, -1, 179.5}, {179, 1, 180}, {-179, -1, 180}, {0.04, 1, 1}};
    for (const Case& c : cases) {
        Slot frame = squareFrame(1.5);
        frame.rotation = c.from;
        EXPECT_DOUBLE_EQ(rotateFramePhoto(frame, c.delta, kSquarePage).rotation.value(), c.expected) << c.from;
    }
}

TEST(GeometryFrameOperations, ZoomStopsAtItsLimitsAndReclampsTheCrop)
{
    Slot frame = squareFrame(1.5);
    EXPECT_FALSE(zoomFramePhoto(frame, -kZoomStep, kSquarePage));
    frame.scale = 3;
    EXPECT_FALSE(zoomFramePhoto(frame, kZoomStep, kSquarePage));

    frame.scale = 2.9;
    EXPECT_EQ(zoomFramePhoto(frame, kZoomStep, kSquarePage)->scale, 3);

    // At zoom 2 the crop may reach ±100 across; zooming out to 1.9 pulls it back to ±92.5.
    frame.scale = 2;
    frame.crop = {100, -50};
    const Slot zoomedOut = *zoomFramePhoto(frame, -kZoomStep, kSquarePage);
    EXPECT_DOUBLE_EQ(zoomedOut.scale.value(), 1.9);
    EXPECT_DOUBLE_EQ(zoomedOut.crop.x, 92.5);
    EXPECT_DOUBLE_EQ(zoomedOut.crop.y, -45);
}

TEST(GeometryFrameOperations, PanFlipAndResize)
{
    Slot frame = squareFrame(1.5);
    const Slot panned = panFramePhoto(frame, {10, 0}, 20, 40, 2, kSquarePage);
    EXPECT_EQ(panned.crop, (Point{20, 0}));
    EXPECT_EQ(panFramePhoto(frame, {0, 0}, 100, 0, 1, kSquarePage).crop, (Point{25, 0}));

    const Slot flipped = flipFramePhoto(frame, true);
    EXPECT_TRUE(flipped.isFlippedH());
    EXPECT_FALSE(flipped.isFlippedV());
    EXPECT_FALSE(flipFramePhoto(flipped, true).isFlippedH());

    // Widening the frame to 200 × 100 units leaves no horizontal slack for a 1.5 photo.
    frame.crop = {25, 0};
    frame.w = 50;
    EXPECT_EQ(reclampFrameCrop(frame, kSquarePage).crop, (Point{0, 0}));
}

TEST(GeometryAspectCorrection, IgnoresDifferencesBelowTheThreshold)
{
    EXPECT_FALSE(correctedAspect(1.5, 1501, 1000));
    EXPECT_DOUBLE_EQ(correctedAspect(1.5, 1503, 1000).value(), 1.503);
    EXPECT_DOUBLE_EQ(correctedAspect(std::nan(""), 3, 2).value(), 1.5);
    EXPECT_FALSE(correctedAspect(1.5, 1000, 0));

    // A replaced aspect re-clamps the frame's crop: a square photo has no slack.
    Slot frame = squareFrame(1.5);
    frame.crop = {25, 0};
    EXPECT_EQ(reclampFrameCrop(frame, kSquarePage, 1.0).crop, (Point{0, 0}));
}

TEST(GeometryCoverPhoto, QuarterTurnInAWideRegion)
{
    // 10 × 5 region, aspect 2, rotated 90°: the region spans 5 along the photo's width and
    // 10 along its height, so the photo is 20 × 10 with slack 7.5 along its width only.
    const CoverPhotoFit centred = fitCoverPhoto(10, 5, 2, 1, {0, 0}, 90);
    EXPECT_NEAR(centred.image.w, 20, 1e-9);
    EXPECT_NEAR(centred.image.h, 10, 1e-9);

    // The photo's width runs down the region: it may move 7.5 vertically, not sideways.
    const CoverPhotoFit down = fitCoverPhoto(10, 5, 2, 1, {0, 100}, 90);
    EXPECT_NEAR(down.crop.x, 0, 1e-9);
    EXPECT_NEAR(down.crop.y, 7.5, 1e-9);
    const CoverPhotoFit across = fitCoverPhoto(10, 5, 2, 1, {100, 0}, 90);
    EXPECT_NEAR(across.crop.x, 0, 1e-9);
    EXPECT_NEAR(across.crop.y, 0, 1e-9);
}

TEST(GeometryCoverPhoto, UnrotatedFitAndZoom)
{
    const CoverPhotoFit fit = fitCoverPhoto(10, 5, 1.5, 1, {10, 10}, 0);
    EXPECT_DOUBLE_EQ(fit.image.w, 10);
    EXPECT_DOUBLE_EQ(fit.image.h, 10 / 1.5);
    EXPECT_DOUBLE_EQ(fit.crop.x, 0);
    EXPECT_DOUBLE_EQ(fit.crop.y, (10 / 1.5 - 5) / 2);

    const CoverPhotoFit zoomed = fitCoverPhoto(10, 5, 1.5, 2, {100, 0}, 0);
    EXPECT_DOUBLE_EQ(zoomed.image.w, 20);
    EXPECT_DOUBLE_EQ(zoomed.crop.x, 5);
    EXPECT_DOUBLE_EQ(fitCoverPhoto(10, 5, 1.5, 1, {std::nan(""), 0}, 0).crop.x, 0);
}

TEST(GeometryCoverPhoto, OperationsPerSide)
{
    CoverFields cover;
    cover.frontImage = photoWithAspect(2);
    cover.frontCrop = Point{3, 0};
    const CoverRegion region{10, 5};

    EXPECT_FALSE(zoomCoverPhoto(cover, CoverSide::Front, -0.1, region));
    cover.frontScale = 3;
    EXPECT_FALSE(zoomCoverPhoto(cover, CoverSide::Front, 0.1, region));
    cover.frontScale = 1;

    // Cover angles are neither rounded nor wrapped; the crop is fitted at the new angle.
    cover.frontRotation = 180;
    const CoverFields turned = rotateCoverPhoto(cover, CoverSide::Front, 1, region);
    EXPECT_EQ(turned.frontRotation, 181);
    const CoverFields quarter = rotateCoverPhoto(cover, CoverSide::Front, -90, region);
    EXPECT_NEAR(quarter.frontCrop->x, 0, 1e-9); // across the region the turned photo has no slack

    // At zoom 2 the photo is 20 × 10: slack 5 across and 2.5 down.
    cover.frontRotation = 0;
    cover.frontScale = 2;
    const CoverFields panned = panCoverPhoto(cover, CoverSide::Front, {1, 0}, 300, 1000, 100, region);
    EXPECT_DOUBLE_EQ(panned.frontCrop->x, 4);
    EXPECT_DOUBLE_EQ(panned.frontCrop->y, 2.5);
    EXPECT_FALSE(panned.backCrop);
    const CoverFields zoomedOut = *zoomCoverPhoto(panned, CoverSide::Front, -0.1, region);
    EXPECT_DOUBLE_EQ(*zoomedOut.frontScale, 1.9);
    EXPECT_DOUBLE_EQ(zoomedOut.frontCrop->x, 4);
    EXPECT_DOUBLE_EQ(zoomedOut.frontCrop->y, (5 * 1.9 - 5) / 2);

    const CoverFields flipped = flipCoverPhoto(cover, CoverSide::Back, false);
    EXPECT_TRUE(flipped.backFlipV.value_or(false));
    EXPECT_FALSE(flipped.frontFlipV.has_value());
}

} // namespace
} // namespace quillory
