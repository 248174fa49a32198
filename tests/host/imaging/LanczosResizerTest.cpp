/*
 * Checks the size calculation and the Lanczos resizer. The resizer is compared with a slow
 * reference written straight from the formula: weights are worked out for each axis, every output
 * pixel is summed in double precision, and the largest byte difference is held to a small
 * tolerance. Random images feed that comparison. Two more tests use pictures whose right answer is
 * known beforehand, a single flat colour and a hard edge between transparent and opaque halves.
 */
#include "gui/QtImages.h"
#include "imaging/LanczosResizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

using namespace quillory::imaging;

TEST(ResizeTest, FitWithinKeepsSmallImagesAndRoundsEachSide)
{
    // The longer side is brought to the limit and the other is scaled and rounded: 750 x 500 in
    // 400 gives 500 * 400 / 750 = 266.67, hence 267.
    const struct {
        QSize size;
        quint32 max;
        QSize expected;
    } cases[] = {
        {{6000, 4000}, 1400, {1400, 933}},
        {{1500, 1000}, 1400, {1400, 933}},
        {{750, 500}, 400, {400, 267}},
        {{933, 1400}, 400, {267, 400}},
        {{300, 200}, 1400, {300, 200}}, // never enlarged
        {{400, 267}, 400, {400, 267}},
        {{10000, 1}, 100, {100, 1}}, // at least one pixel
        {{5, 3}, 0, {1, 1}},
        {{3, 2}, 2, {2, 1}}, // 1.333 rounds down
        {{5, 3}, 2, {2, 1}}, // 1.2
        {{7, 5}, 2, {2, 1}}, // 1.43
        {{4, 3}, 2, {2, 2}}, // 1.5 rounds half away from zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitWithin(c.size, c.max), c.expected) << c.size.width() << "x" << c.size.height() << " in " << c.max;
}

namespace {

double lanczos(double x)
{
    // The value at zero is the limit of sin(x) / x; computing it directly would divide zero by
    // zero.
    const auto sinc = [](double v) { return v == 0 ? 1.0 : std::sin(std::numbers::pi * v) / (std::numbers::pi * v); };
    return std::abs(x) < 3 ? sinc(x) * sinc(x / 3) : 0.0;
}

// Direct two-dimensional evaluation of the separable filter, in double precision.
std::vector<std::vector<std::pair<int, double>>> naiveWeights(int in, int out)
{
    const double scale = double(in) / out;
    // When shrinking, the filter is stretched by the scale so that it averages all the source
    // pixels it covers: 97 to 40 has scale 2.425 and reaches 7.275 pixels to each side. Otherwise
    // it keeps its natural reach of 3.
    const double width = std::max(scale, 1.0);
    std::vector<std::vector<std::pair<int, double>>> all;
    all.resize(size_t(out));
    for (int i = 0; i < out; ++i) {
        // Pixel centres lie at half positions. For 97 to 40, output pixel 0 is centred at 0.5 *
        // 2.425 = 1.2125 in the source.
        const double center = (i + 0.5) * scale;
        double sum = 0;
        for (int j = 0; j < in; ++j) {
            const double w = lanczos((j + 0.5 - center) / width);
            if (w != 0) {
                all[size_t(i)].push_back({j, w});
                sum += w;
            }
        }
        // Dividing by the sum makes the weights add up to one, so pixels near a border, where part
        // of the window falls outside the image, do not turn darker or lighter.
        for (auto& [j, w] : all[size_t(i)])
            w /= sum;
    }
    return all;
}

QImage naiveResize(const QImage& src, int outW, int outH)
{
    const int channels = src.depth() / 8;
    const auto wx = naiveWeights(src.width(), outW);
    const auto wy = naiveWeights(src.height(), outH);
    QImage out(outW, outH, src.format());
    for (int y = 0; y < outH; ++y)
        for (int x = 0; x < outW; ++x)
            for (int c = 0; c < channels; ++c) {
                double v = 0;
                for (const auto& [sy, fy] : wy[size_t(y)])
                    for (const auto& [sx, fx] : wx[size_t(x)])
                        v += fy * fx * src.constScanLine(sy)[sx * channels + c];
                // The filter has negative lobes, so a sum beside a sharp edge can leave 0 to 255
                // and must be clamped before it is narrowed. This is the only rounding in the
                // reference.
                out.scanLine(y)[x * channels + c] = uchar(std::clamp(std::lround(v), 0L, 255L));
            }
    return out;
}

QImage randomImage(int width, int height, QImage::Format format, unsigned seed)
{
    QImage image(width, height, format);
    // The standard fixes the output of mt19937, so a seed gives the same bytes on every platform.
    // Alpha bytes are random too, and premultiplied images need them set afterwards, since no
    // colour may exceed its alpha.
    std::mt19937 random(seed);
    const int channels = image.depth() / 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * channels; ++x)
            image.scanLine(y)[x] = uchar(random() & 0xff);
    return image;
}

int maxDifference(const QImage& a, const QImage& b)
{
    int worst = 0;
    // Only pixel bytes are compared; the padding at the end of a row has no defined content.
    const int rowBytes = a.width() * a.depth() / 8;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < rowBytes; ++x)
            worst = std::max(worst, std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x])));
    return worst;
}

} // namespace

// Odd sizes, one axis only, shrinking to a single pixel and every pixel width: the fast
// path (padded windows, transposes, blocked kernel and its tail) must agree with the
// direct formula up to the 8-bit rounding between the two passes.
TEST(ResizeTest, MatchesDirectEvaluationOfTheFilter)
{
    const struct {
        int inW, inH, outW, outH;
    } sizes[] = {
        {97, 61, 40, 25}, {64, 64, 64, 17}, {73, 50, 29, 50}, {50, 37, 1, 1}, {5, 300, 2, 7}, {200, 3, 33, 2},
    };
    unsigned seed = 1;
    for (QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_RGB888, QImage::Format_RGBA8888_Premultiplied})
        for (const auto& s : sizes) {
            QImage src = randomImage(s.inW, s.inH, format, seed++);
            if (format == QImage::Format_RGBA8888_Premultiplied) // opaque, so every pixel is valid
                for (int y = 0; y < src.height(); ++y)
                    for (int x = 0; x < src.width(); ++x)
                        src.scanLine(y)[4 * x + 3] = 255;
            const QImage fast = resizeLanczos3(src, s.outW, s.outH);
            // These stop the test on a mismatch because maxDifference walks both images by the
            // dimensions of the first.
            ASSERT_EQ(fast.size(), QSize(s.outW, s.outH));
            ASSERT_EQ(fast.format(), format);
            EXPECT_LE(maxDifference(fast, naiveResize(src, s.outW, s.outH)), 2)
                << s.inW << "x" << s.inH << " -> " << s.outW << "x" << s.outH << " format " << format;
        }
}

TEST(ResizeTest, FlatColourStaysFlat)
{
    QImage src(1234, 567, QImage::Format_RGB888);
    src.fill(QColor(17, 128, 250));
    // The scale is about 3.08, not a whole number, so the windows fall differently from pixel to
    // pixel. Weights that did not add up to one would show as a shifted colour.
    const QImage out = resizeLanczos3(src, 400, 184);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            ASSERT_EQ(out.pixelColor(x, y), QColor(17, 128, 250)) << x << "," << y;
}

// Fully transparent pixels carry a colour nobody sees; filtering must not smear it into
// the visible neighbours.
TEST(ResizeTest, TransparentColourDoesNotBleed)
{
    QImage src(100, 100, QImage::Format_RGBA8888);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            src.setPixelColor(x, y, x < 50 ? QColor(255, 0, 0, 0) : QColor(0, 0, 255, 255));
    // The edge at 50 lands at 16.5 in the output, so column 16 mixes both halves.
    const QImage out = resizeLanczos3(src, 33, 33);
    ASSERT_EQ(out.format(), QImage::Format_RGBA8888);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QColor c = out.pixelColor(x, y);
            // At alpha 8, one step of premultiplied rounding becomes about 32 levels of straight
            // colour (255 / 8), so nearly invisible pixels are not judged.
            if (c.alpha() > 8) {
                EXPECT_LE(c.red(), 8) << x << "," << y << " alpha " << c.alpha();
            }
        }
    // Column 32 is centred near 98.5 and its window reaches back only to about 89, well inside the
    // blue half, so the colour must be exact.
    EXPECT_EQ(out.pixelColor(32, 16), QColor(0, 0, 255, 255));
}
