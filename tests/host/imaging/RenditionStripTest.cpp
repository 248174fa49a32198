// The rendition maker decodes JPEG files in strips and resizes them row by row; these tests
// hold its copies to what whole pictures give: decode the whole picture at the rule's scale,
// resize it to the display copy, turn it, resize that to the thumbnail.
#include "gui/QtImages.h"
#include "imaging/ExifOrientation.h"
#include "imaging/ImageDecoder.h"
#include "imaging/ImageEncoder.h"
#include "imaging/LanczosResizer.h"
#include "imaging/Rendition.h"
#include "imaging/RenditionService.h"

#include "imaging/ImagingFixtures.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>

#include <algorithm>

using namespace quillory::imaging;
using namespace quillory::imaging::testing;

namespace {

struct Copies {
    RenditionHeader header;
    QByteArray thumbnail;
    QByteArray display;
};

Copies copiesOf(const RenditionResult& result)
{
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    Copies copies;
    const auto header = readRenditionHeader(result.bytes);
    if (!header || !isCompleteRendition(result.bytes)) {
        ADD_FAILURE() << "incomplete rendition record";
        return copies;
    }
    copies.header = *header;
    copies.thumbnail = result.bytes.mid(RenditionHeader::Size, header->thumbLen);
    copies.display = result.bytes.mid(RenditionHeader::Size + header->thumbLen, header->displayLen);
    return copies;
}

QSize storedSize(const QByteArray& file)
{
    QByteArray copy = file;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

// The copies made from whole pictures, before encoding.
struct WholePictureCopies {
    QImage display; // null without a display copy
    QImage thumbnail;
};

WholePictureCopies wholePictureCopies(const QByteArray& jpeg, quint32 thumbMax, quint32 displayMax, int orientation)
{
    const QSize stored = storedSize(jpeg);
    const int eighths =
        jpegScaleEighths(quint32(stored.width()), quint32(stored.height()), clampDecodeTarget(std::max(thumbMax, displayMax)));
    const QImage decoded = wholeImageDecode(jpeg, eighths);
    WholePictureCopies copies;
    if (displayMax == 0) {
        copies.thumbnail = applyExifOrientation(resizeToFit(decoded, thumbMax), orientation);
    } else {
        copies.display = applyExifOrientation(resizeToFit(decoded, displayMax), orientation);
        copies.thumbnail = resizeToFit(copies.display, thumbMax);
    }
    return copies;
}

QByteArray jpegOf(const QImage& image, int quality)
{
    const EncodedImage encoded = encodeJpeg(image, quality);
    EXPECT_TRUE(encoded.error.isEmpty()) << encoded.error.toStdString();
    return encoded.bytes;
}

// Largest and mean difference of two same-sized images, per channel.
struct Difference {
    int largest = 0;
    double mean = 0;
};

Difference differenceOf(QImage a, QImage b)
{
    a = a.convertToFormat(QImage::Format_RGBX8888);
    b = b.convertToFormat(QImage::Format_RGBX8888);
    Difference d;
    if (a.size() != b.size()) {
        d.largest = 256;
        return d;
    }
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 4; ++x) {
            if (x % 4 == 3)
                continue;
            const int diff = std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x]));
            d.largest = std::max(d.largest, diff);
            sum += diff;
        }
    d.mean = double(sum) / (double(a.width()) * a.height() * 3);
    return d;
}

QImage greyPicture(int width, int height)
{
    return photoLikeImage(width, height).convertToFormat(QImage::Format_Grayscale8);
}

} // namespace

// Upright copies are the very bytes the whole-picture route gives, whatever the JPEG's kind
// and whether the copies shrink, pass through unchanged or come down to one pixel.
TEST(RenditionStripTest, UprightCopiesEqualTheWholePictureRoute)
{
    const QImage photo = photoLikeImage(3203, 2003);
    const struct {
        const char* name;
        QByteArray jpeg;
        quint32 thumbMax, displayMax;
        QSize display, thumbnail;
    } cases[] = {
        // R = 700: decoded at 2/8, 801 x 501.
        {"baseline, both copies", cameraJpeg(photo), 200, 700, {700, 438}, {200, 125}},
        {"progressive, both copies", progressiveJpeg(photo), 200, 700, {700, 438}, {200, 125}},
        {"grey, both copies", encodeWithQt(greyPicture(3203, 2003), "jpg", 90), 200, 700, {700, 438}, {200, 125}},
        // R = 300: decoded at 1/8, 401 x 251.
        {"baseline, thumbnail only", cameraJpeg(photo), 300, 0, {}, {300, 188}},
        {"progressive, thumbnail only", progressiveJpeg(photo), 300, 0, {}, {300, 188}},
        // Decoded at full size and never enlarged: the display copy is the decoded picture.
        {"smaller than the display maximum", cameraJpeg(photoLikeImage(1001, 667)), 400, 1400, {1001, 667}, {400, 267}},
        {"smaller than both maxima", cameraJpeg(photoLikeImage(300, 200)), 400, 1400, {300, 200}, {300, 200}},
        {"one pixel", cameraJpeg(photoLikeImage(1, 1)), 400, 1400, {1, 1}, {1, 1}},
        {"one pixel, maxima 0", cameraJpeg(photoLikeImage(1, 1)), 0, 0, {}, {1, 1}},
        // Decoded at 1/8: 1 x 250, a one-pixel-wide column of rows.
        {"one pixel wide", cameraJpeg(photoLikeImage(1, 2000)), 100, 0, {}, {1, 100}},
        {"one pixel high", progressiveJpeg(photoLikeImage(2000, 1)), 50, 120, {120, 1}, {50, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Copies copies = copiesOf(makeRendition(c.jpeg, c.thumbMax, c.displayMax));
        const WholePictureCopies expected = wholePictureCopies(c.jpeg, c.thumbMax, c.displayMax, 1);
        EXPECT_EQ(copies.header.format, JpegCopies);
        EXPECT_EQ(expected.thumbnail.size(), c.thumbnail);
        if (c.displayMax > 0)
            EXPECT_EQ(expected.display.size(), c.display);
        else
            EXPECT_TRUE(expected.display.isNull());
        const QSize named = c.displayMax > 0 ? c.display : c.thumbnail;
        EXPECT_EQ(QSize(int(copies.header.width), int(copies.header.height)), named);
        EXPECT_TRUE(copies.thumbnail == jpegOf(expected.thumbnail, ThumbnailJpegQuality));
        if (c.displayMax > 0)
            EXPECT_TRUE(copies.display == jpegOf(expected.display, DisplayJpegQuality));
        else
            EXPECT_TRUE(copies.display.isEmpty());
    }
}

// Turned copies are resized first and turned after. The display copy, and the thumbnail of
// a thumbnail-only request, come out exactly as when the whole picture is turned; a
// thumbnail made from the display copy may differ from one resized after turning only by
// the rounding of the blends taken in the other order.
TEST(RenditionStripTest, EveryExifOrientationTurnsTheCopies)
{
    // R = 500: decoded at 4/8, 802 x 502; display 500 x 313, thumbnail 200 x 125.
    const QByteArray upright = cameraJpeg(photoLikeImage(1603, 1003));
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QByteArray jpeg = withOrientation(upright, orientation);
        const bool turned = orientation >= 5;

        const Copies both = copiesOf(makeRendition(jpeg, 200, 500));
        const WholePictureCopies expected = wholePictureCopies(jpeg, 200, 500, orientation);
        ASSERT_EQ(expected.display.size(), turned ? QSize(313, 500) : QSize(500, 313));
        EXPECT_EQ(QSize(int(both.header.width), int(both.header.height)), expected.display.size());
        EXPECT_TRUE(both.display == jpegOf(expected.display, DisplayJpegQuality));
        const QImage thumbnail = decode(both.thumbnail);
        ASSERT_EQ(thumbnail.size(), turned ? QSize(125, 200) : QSize(200, 125));
        const Difference fromTurned = differenceOf(thumbnail, decode(jpegOf(expected.thumbnail, ThumbnailJpegQuality)));
        EXPECT_LE(fromTurned.largest, 6);
        EXPECT_LT(fromTurned.mean, 0.2);

        const Copies thumbnailOnly = copiesOf(makeRendition(jpeg, 200, 0));
        const WholePictureCopies expectedThumbnail = wholePictureCopies(jpeg, 200, 0, orientation);
        EXPECT_TRUE(thumbnailOnly.thumbnail == jpegOf(expectedThumbnail.thumbnail, ThumbnailJpegQuality));
    }
}

// A picture with transparency is resized premultiplied and written as PNG, losslessly: the
// copies are exactly the whole-picture ones, and no transparent colour bleeds.
TEST(RenditionStripTest, PngWithAlphaGivesThePngCopiesOfTheWholePicture)
{
    QImage picture(900, 600, QImage::Format_RGBA8888);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, x < 450 ? QColor(255, 0, 0, 0) : QColor(20 + y / 5, 90, 200, 128 + x / 8));
    const QByteArray png = encodeWithQt(picture, "png");
    const Copies copies = copiesOf(makeRendition(png, 100, 300));
    EXPECT_EQ(copies.header.format, PngCopies);

    const QImage display = resizeToFit(picture, 300);
    const QImage thumbnail = resizeToFit(display, 100);
    ASSERT_EQ(display.size(), QSize(300, 200));
    EXPECT_EQ(decode(copies.display).convertToFormat(QImage::Format_RGBA8888), display);
    EXPECT_EQ(decode(copies.thumbnail).convertToFormat(QImage::Format_RGBA8888), thumbnail);
    EXPECT_EQ(display.pixelColor(10, 100).alpha(), 0);
    EXPECT_EQ(display.pixelColor(140, 100).red(), 0) << "transparent red stays out of the visible half";
}

TEST(RenditionStripTest, TruncatedJpegFiles)
{
    const QImage photo = photoLikeImage(640, 480);
    const QByteArray baseline = cameraJpeg(photo);
    const QByteArray progressive = progressiveJpeg(photo);
    const qsizetype scanStart = baseline.indexOf("\xFF\xDA");
    ASSERT_GT(scanStart, 0);

    // Cut before its picture data: nothing to show, and the decoder says so.
    for (const QByteArray& cut : {baseline.left(scanStart), baseline.left(scanStart / 2)}) {
        const RenditionResult result = makeRendition(cut, 100, 200);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.bytes.isEmpty());
        EXPECT_EQ(result.error, QStringLiteral("Unable to read image data"));
    }
    // Cut in its scans: the part that arrived is shown, the rest filled in.
    for (const QByteArray& cut : {baseline.left(baseline.size() / 2), progressive.left(progressive.size() / 2)}) {
        const Copies copies = copiesOf(makeRendition(cut, 100, 200));
        EXPECT_EQ(QSize(int(copies.header.width), int(copies.header.height)), QSize(200, 150));
        EXPECT_EQ(decode(copies.thumbnail).size(), QSize(100, 75));
    }
}

// CMYK files are read in strips at their DCT scale too, their inverted CMYK turned into the
// RGB Qt's reader gives.
TEST(RenditionStripTest, CmykJpegIsDecodedAtItsDctScale)
{
    const QByteArray cmyk = cmykJpeg(640, 480);
    const DecodedImage scaled = decodeImage(cmyk, 100);
    EXPECT_EQ(scaled.image.size(), QSize(160, 120));
    EXPECT_EQ(scaled.sourceSize, QSize(640, 480));
    const DecodedImage full = decodeImage(cmyk, 640);
    ASSERT_EQ(full.image.size(), QSize(640, 480));
    EXPECT_EQ(full.image.convertToFormat(QImage::Format_RGB32), decode(cmyk).convertToFormat(QImage::Format_RGB32));
    const Copies copies = copiesOf(makeRendition(cmyk, 100, 200));
    EXPECT_EQ(copies.header.format, JpegCopies);
    EXPECT_EQ(decode(copies.display).size(), QSize(200, 150));
    EXPECT_EQ(decode(copies.thumbnail).size(), QSize(100, 75));
}
