/*
 * Compares both ends of a picture's longer side with a reference pixel of their own, over the
 * depth a centred square crop would remove and slightly more. The picture passes only when both
 * ends are opaque and nearly one colour, though the two colours may differ. isSmartSquare takes
 * the pixels at whatever size they come; analysisSize only computes a size to scale to beforehand.
 */
#include "photos/SmartSquare.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quillory {

namespace {

constexpr double kSquareTolerance = 0.03; // |ratio − 1| below this is square already
constexpr double kMaxBarShare = 0.18;     // bars wider than this share of the long side are content
constexpr int kExtraDepth = 2;            // analysed pixels examined beyond the bar
constexpr int kOpaqueAlpha = 250;
constexpr int kChannelTolerance = 18;
constexpr double kStrayPixelShare = 0.003;
constexpr double kAnalysisLongSide = 192;

struct Pixel {
    int r, g, b, a;
};

Pixel pixelAt(const std::uint8_t* rgba, int width, int x, int y)
{
    // The cast comes before the multiplication, so the offset is computed in size_t and not in
    // int.
    const std::uint8_t* p = rgba + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool differs(Pixel pixel, Pixel reference)
{
    return pixel.a < kOpaqueAlpha || std::abs(pixel.r - reference.r) > kChannelTolerance
           || std::abs(pixel.g - reference.g) > kChannelTolerance || std::abs(pixel.b - reference.b) > kChannelTolerance;
}

} // namespace

bool isSmartSquare(const std::uint8_t* rgba, int width, int height)
{
    if (!rgba || width <= 0 || height <= 0)
        return false;
    const double ratio = static_cast<double>(width) / height;
    if (std::abs(ratio - 1) < kSquareTolerance)
        return false;

    const bool landscape = width > height;
    const int longSide = std::max(width, height);
    const int shortSide = std::min(width, height);
    // At 192 × 128 the bars are 32 pixels, a share of 0.167, and the check goes on; at 192 × 108
    // they are 42, a share of 0.219, and the answer is no.
    const double bar = static_cast<double>(longSide - shortSide) / 2;
    if (bar < 1 || bar / longSide > kMaxBarShare)
        return false;
    // An odd difference leaves half a pixel, which is rounded up: 193 × 128 gives 32.5, so 33 + 2
    // = 35 lines.
    const int depth = std::min(longSide, static_cast<int>(std::ceil(bar)) + kExtraDepth);

    // Position along the long axis (a) and the short axis (b) to image coordinates.
    const auto at = [&](int a, int b) { return landscape ? pixelAt(rgba, width, a, b) : pixelAt(rgba, width, b, a); };
    const int middle = shortSide / 2;
    for (const bool atStart : {true, false}) {
        const int edge = atStart ? 0 : longSide - 1;
        const Pixel reference = at(edge, middle);
        long differing = 0;
        long examined = 0;
        for (int step = 0; step < depth; ++step) {
            const int a = atStart ? step : longSide - 1 - step;
            for (int b = 0; b < shortSide; ++b) {
                ++examined;
                if (differs(at(a, b), reference))
                    ++differing;
            }
        }
        // With 34 lines of 128 pixels, 4352 are examined: 13 differing pixels still pass, 14 do
        // not.
        if (static_cast<double>(differing) / examined > kStrayPixelShare)
            return false;
    }
    return true;
}

PixelSize analysisSize(double naturalWidth, double naturalHeight)
{
    const double longer = std::max(naturalWidth, naturalHeight);
    // The factor is capped at 1, so small pictures are not enlarged. For 4000 × 10 it is 0.048,
    // and the short side of 0.48 rounds to 0 and is raised to 1.
    const double factor = std::min(1.0, kAnalysisLongSide / longer);
    const auto side = [&](double value) { return std::max(1, static_cast<int>(std::floor(value * factor + 0.5))); };
    return {side(naturalWidth), side(naturalHeight)};
}

} // namespace quillory
