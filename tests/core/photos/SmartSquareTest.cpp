#include "photos/SmartSquare.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace quillory {
namespace {

// A picture with a busy middle and white bars of `barDepth` pixels at both ends of its
// longer side.
class Picture {
public:
    Picture(int width, int height, int barDepth)
        : width_(width)
        , height_(height)
        , pixels_(width * height * 4)
    {
        const bool landscape = width >= height;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int along = landscape ? x : y;
                const int length = landscape ? width : height;
                const bool inBar = along < barDepth || along >= length - barDepth;
                if (inBar)
                    set(x, y, 255, 255, 255, 255);
                else
                    set(x, y, (x * 37) % 256, (y * 91) % 256, (x * y) % 256, 255);
            }
        }
    }
    void set(int x, int y, int r, int g, int b, int a)
    {
        std::uint8_t* p = &pixels_[static_cast<std::size_t>((y * width_ + x) * 4)];
        p[0] = static_cast<std::uint8_t>(r);
        p[1] = static_cast<std::uint8_t>(g);
        p[2] = static_cast<std::uint8_t>(b);
        p[3] = static_cast<std::uint8_t>(a);
    }
    bool smartSquare() const { return isSmartSquare(pixels_.data(), width_, height_); }

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

// A 1000 × 800 photo analysed at 192 × 154: bar 19, so 21 columns are examined at each end.
TEST(SmartSquare, AnalysedLandscapeExaminesBarPlusTwoColumns)
{
    const PixelSize size = analysisSize(1000, 800);
    EXPECT_EQ(size.width, 192);
    EXPECT_EQ(size.height, 154);

    EXPECT_TRUE(Picture(192, 154, 21).smartSquare());
    // The column just beyond the examined depth may hold anything.
    EXPECT_FALSE(Picture(192, 154, 20).smartSquare());

    Picture tinted(192, 154, 21);
    for (int y = 0; y < 154; ++y)
        tinted.set(190, y, 237, 240, 255, 255); // within 18 of the white reference
    EXPECT_TRUE(tinted.smartSquare());
    for (int y = 0; y < 154; ++y)
        tinted.set(189, y, 236, 255, 255, 255); // 19 off
    EXPECT_FALSE(tinted.smartSquare());
}

TEST(SmartSquare, ToleratesAFewStrayPixels)
{
    // 21 × 154 = 3234 pixels per end: 9 stray pixels are under 0.3 %, 10 are over.
    Picture picture(192, 154, 21);
    for (int i = 0; i < 9; ++i)
        picture.set(i, 10 + i, 0, 0, 0, 255);
    EXPECT_TRUE(picture.smartSquare());
    picture.set(20, 100, 0, 0, 0, 255);
    EXPECT_FALSE(picture.smartSquare());
}

TEST(SmartSquare, TransparentBarsAreNotUniform)
{
    Picture picture(192, 154, 21);
    picture.set(5, 5, 255, 255, 255, 249);
    EXPECT_TRUE(picture.smartSquare()); // one pixel is within the stray share
    for (int y = 0; y < 154; ++y)
        picture.set(3, y, 255, 255, 255, 249);
    EXPECT_FALSE(picture.smartSquare());
}

TEST(SmartSquare, PortraitBarsAreTopAndBottom)
{
    EXPECT_TRUE(Picture(154, 192, 21).smartSquare());
    // White columns on a portrait picture are not bars.
    Picture sideways(154, 192, 0);
    for (int y = 0; y < 192; ++y)
        for (int x : {0, 1, 2, 151, 152, 153})
            sideways.set(x, y, 255, 255, 255, 255);
    EXPECT_FALSE(sideways.smartSquare());
}

TEST(SmartSquare, ShapeGates)
{
    // Square already (|ratio − 1| < 0.03), bars too wide (over 18 % of the long side: aspect
    // above 1.5625), or bars under one pixel: never smart square, however white the ends.
    EXPECT_FALSE(Picture(100, 100, 50).smartSquare());
    EXPECT_FALSE(Picture(102, 100, 50).smartSquare());
    EXPECT_FALSE(Picture(200, 100, 100).smartSquare());
    EXPECT_FALSE(Picture(160, 100, 80).smartSquare());
    EXPECT_TRUE(Picture(156, 100, 80).smartSquare());
    EXPECT_FALSE(isSmartSquare(nullptr, 10, 10));
    EXPECT_FALSE(isSmartSquare(nullptr, 0, 0));
}

TEST(SmartSquare, AnalysisSizeNeverUpscales)
{
    const PixelSize small = analysisSize(100, 50);
    EXPECT_EQ(small.width, 100);
    EXPECT_EQ(small.height, 50);
    const PixelSize sliver = analysisSize(5000, 1);
    EXPECT_EQ(sliver.width, 192);
    EXPECT_EQ(sliver.height, 1);
}

} // namespace
} // namespace quillory
