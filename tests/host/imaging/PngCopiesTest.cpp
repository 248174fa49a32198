// PNG copies are written by libpng directly; they must stay byte for byte what Qt's PNG
// writer made of the same pixels at the setting they were written with (compression 11).
#include "gui/QtImages.h"
#include "imaging/ImageEncoder.h"

#include "imaging/ImagingFixtures.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

using namespace quillory::imaging;
using namespace quillory::imaging::testing;

namespace {

// Gives the reference bytes for the comparison. Qt's writer also stores the image's dots per
// metre, so a caller has to set them before passing the image.
QByteArray qtPng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(11);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// Alpha rises from 0 in the first column to 255 in the last: at width 333, column 166 gets 166 *
// 255 / 332 = 127. RGBA8888 puts alpha in the fourth byte on every platform. For a single column
// the divisor becomes 1 instead of 0, and the pixel ends up fully transparent.
QImage withAlphaRamp(QImage image)
{
    image = image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            row[x * 4 + 3] = uchar((x * 255) / std::max(image.width() - 1, 1));
    }
    return image;
}

} // namespace

TEST(PngCopiesTest, BytesAreQtWritersAtEverySizeAndDensity)
{
    struct Case {
        const char* name;
        QImage image;
        int dotsPerMeter;
    };
    const QImage noise = withAlphaRamp(photoLikeImage(333, 201));
    QImage clear(61, 7, QImage::Format_RGBA8888);
    clear.fill(Qt::transparent);
    const Case cases[] = {
        {"one pixel", withAlphaRamp(photoLikeImage(1, 1)), 3937},
        {"photo with an alpha ramp", noise, 3937},
        {"photo at a screen's density", noise, 3780},
        {"fully transparent", clear, 11811},
        {"large", withAlphaRamp(photoLikeImage(1400, 933)), 3937},
    };
    for (const Case& c : cases) {
        QImage image = c.image;
        image.setDotsPerMeterX(c.dotsPerMeter);
        image.setDotsPerMeterY(c.dotsPerMeter);
        const EncodedImage ours = encodePng(viewOf(image), PngDensity{c.dotsPerMeter, c.dotsPerMeter});
        ASSERT_TRUE(ours.error.isEmpty()) << c.name;
        EXPECT_EQ(ours.bytes, qtPng(image)) << c.name;
        // This overload gets no density argument, so it matches only if it takes the density from
        // the image, where the two setters above put it.
        EXPECT_EQ(encodePng(image).bytes, ours.bytes) << c.name << ": through QImage";
    }
}
