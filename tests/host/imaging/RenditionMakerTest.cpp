/*
 * Feeds whole image files to makeRendition and checks the record that comes back: header fields,
 * copy sizes, copy formats and error texts. A test builds its input with the fixtures or by hand
 * and passes a thumbnail and a display maximum. On success split cuts the record into header and
 * copies, which are decoded again for their size and pixels or given to inspectJpeg for the
 * encoder's settings. A display maximum of 0 asks for the thumbnail alone, and the header then
 * gives the thumbnail's size. Tests of failures look at the raw result, because split expects
 * success.
 */
#include "imaging/ImageDecoder.h"
#include "imaging/Rendition.h"
#include "imaging/RenditionService.h"

#include "imaging/ImagingFixtures.h"

#include <gtest/gtest.h>

using namespace quillory::imaging;
using namespace quillory::imaging::testing;

namespace {

struct Parts {
    RenditionHeader header;
    QByteArray thumbnail;
    QByteArray display;
};

// A function that returns a value can't use ASSERT, so an unreadable header is reported as a
// failure and empty parts are returned; the calling test carries on with them.
Parts split(const RenditionResult& result)
{
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    Parts parts;
    const auto header = readRenditionHeader(result.bytes);
    EXPECT_TRUE(header.has_value());
    if (!header)
        return parts;
    parts.header = *header;
    // Header and both copies must account for every byte. The check matters because mid would
    // silently shorten a copy whose stated length runs past the end.
    EXPECT_EQ(qsizetype(RenditionHeader::Size + header->thumbLen + header->displayLen), result.bytes.size());
    parts.thumbnail = result.bytes.mid(RenditionHeader::Size, header->thumbLen);
    parts.display = result.bytes.mid(RenditionHeader::Size + header->thumbLen, header->displayLen);
    return parts;
}

bool isJpeg(const QByteArray& b)
{
    return b.startsWith("\xFF\xD8");
}
bool isPng(const QByteArray& b)
{
    // The literal is read up to its terminating NUL. The signature contains none, so all eight
    // bytes are compared.
    return b.startsWith("\x89PNG\r\n\x1a\n");
}

// What the frame and quantisation segments of a JPEG say.
struct JpegFacts {
    int frameMarker = 0; // 0xC0 for baseline
    int components = 0;
    bool fullChroma = true;         // every component sampled 1 x 1
    int luminanceQuant[2] = {0, 0}; // first two entries of table 0
};

// Walks the marker segments from behind the two-byte start marker up to the start of scan (0xDA),
// after which entropy-coded data follows that can't be stepped over by length. It reads segment
// bodies by their fixed layout and so expects a complete JPEG.
JpegFacts inspectJpeg(const QByteArray& jpeg)
{
    JpegFacts facts;
    // Plain char may be signed, and 0xFF would then come out as -1 and match no marker.
    const auto byte = [&](qsizetype i) { return int(static_cast<unsigned char>(jpeg[i])); };
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && byte(at) == 0xFF) {
        const int marker = byte(at + 1);
        // The big-endian length counts its own two bytes but not the marker, so the next segment
        // starts at + 2 + length.
        const qsizetype length = byte(at + 2) * 256 + byte(at + 3);
        const qsizetype body = at + 4;
        if (marker == 0xDA)
            break;
        // C4, C8 and CC lie in the range of the frame markers but don't start a frame: they stand
        // for Huffman tables, a reserved code and arithmetic coding conditions.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            facts.frameMarker = marker;
            // The body holds one byte of precision and two each for height and width, so the
            // component count is at offset 5. Three bytes per component follow: id, sampling
            // factors, table number. The second component's sampling byte is thus at 6 + 3 + 1 =
            // 10.
            facts.components = byte(body + 5);
            for (int c = 0; c < facts.components; ++c)
                facts.fullChroma = facts.fullChroma && byte(body + 6 + 3 * c + 1) == 0x11;
        }
        if (marker == 0xDB) {
            // One segment may hold several tables. Each takes 65 bytes, a byte whose low half is
            // the table number and then 64 entries; this step holds for 8-bit entries, which
            // baseline files use.
            for (qsizetype t = body; t < at + 2 + length; t += 65) {
                if ((byte(t) & 0x0F) == 0) {
                    facts.luminanceQuant[0] = byte(t + 1);
                    facts.luminanceQuant[1] = byte(t + 2);
                }
            }
        }
        at += 2 + length;
    }
    return facts;
}

// The 24-megapixel picture is built and encoded on first use and then shared by the tests that
// need it, which keeps them fast. The reference stays valid until the program ends.
const QByteArray& largeCameraJpeg()
{
    static const QByteArray jpeg = cameraJpeg(photoLikeImage(6000, 4000), 92);
    return jpeg;
}

bool isRed(const QColor& c)
{
    return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}

} // namespace

TEST(RenditionMakerTest, CameraJpegWithDisplayCopy)
{
    const Parts parts = split(makeRendition(largeCameraJpeg(), 400, 1400));
    // The longer side is brought to the maximum and the other one rounded: 4000 * 1400 / 6000 =
    // 933.3 gives 933, and 4000 * 400 / 6000 = 266.7 gives 267.
    EXPECT_EQ(parts.header.width, 1400u);
    EXPECT_EQ(parts.header.height, 933u);
    EXPECT_EQ(parts.header.sourceLen, quint64(largeCameraJpeg().size()));
    EXPECT_EQ(parts.header.format, 0);
    EXPECT_EQ(decode(parts.display).size(), QSize(1400, 933));
    EXPECT_EQ(decode(parts.thumbnail).size(), QSize(400, 267));

    // Baseline, three components without subsampling, tables scaled for quality 87 and 82
    // (the first luminance entries 16 and 11 become 4 and 3, and 6 and 4).
    const JpegFacts display = inspectJpeg(parts.display);
    EXPECT_EQ(display.frameMarker, 0xC0);
    EXPECT_EQ(display.components, 3);
    EXPECT_TRUE(display.fullChroma);
    // By libjpeg's rule the scale for quality 87 is 200 - 2 * 87 = 26 percent, so 16 becomes (16 *
    // 26 + 50) / 100 = 4 and 11 becomes 3. Quality 82 gives 36 percent, hence 6 and 4 for the
    // thumbnail.
    EXPECT_EQ(display.luminanceQuant[0], 4);
    EXPECT_EQ(display.luminanceQuant[1], 3);
    const JpegFacts thumbnail = inspectJpeg(parts.thumbnail);
    EXPECT_EQ(thumbnail.frameMarker, 0xC0);
    EXPECT_TRUE(thumbnail.fullChroma);
    EXPECT_EQ(thumbnail.luminanceQuant[0], 6);
    EXPECT_EQ(thumbnail.luminanceQuant[1], 4);
}

TEST(RenditionMakerTest, CameraJpegThumbnailOnly)
{
    const RenditionResult result = makeRendition(largeCameraJpeg(), 400, 0);
    const Parts parts = split(result);
    EXPECT_EQ(parts.header.width, 400u);
    EXPECT_EQ(parts.header.height, 267u);
    EXPECT_EQ(parts.header.displayLen, 0u);
    EXPECT_EQ(result.bytes.size(), 25 + qsizetype(parts.header.thumbLen));
    EXPECT_EQ(decode(parts.thumbnail).size(), QSize(400, 267));
}

TEST(RenditionMakerTest, OrientationSixTurnsBothCopiesClockwise)
{
    const QByteArray turned = withOrientation(largeCameraJpeg(), 6);
    const Parts parts = split(makeRendition(turned, 400, 1400));
    // The maximum bounds the longer side whichever way it lies, so the upright 1400 x 933 becomes
    // 933 x 1400, and the header gives the size after turning.
    EXPECT_EQ(parts.header.width, 933u);
    EXPECT_EQ(parts.header.height, 1400u);
    const QImage display = decode(parts.display);
    const QImage thumbnail = decode(parts.thumbnail);
    ASSERT_EQ(display.size(), QSize(933, 1400));
    ASSERT_EQ(thumbnail.size(), QSize(267, 400));
    // The red top-left quadrant of the source ends up top-right.
    for (const QImage& image : {display, thumbnail}) {
        // The size alone can't tell the two quarter turns apart; a turn the other way would leave
        // the red at the bottom left.
        EXPECT_TRUE(isRed(image.pixelColor(image.width() - 10, 10)));
        EXPECT_FALSE(isRed(image.pixelColor(10, 10)));
        EXPECT_FALSE(isRed(image.pixelColor(image.width() - 10, image.height() - 10)));
    }
}

// The result n means decoding at n/8, with n one of 1, 2, 4 and 8. The smallest is taken at which
// the longer side reaches the target: 6000 gives 750 at 1/8 and 1500 at 2/8, so 1400 needs 2. At
// 4/8 it gives 3000, so 3001 needs the full size. If even that is too small, as with 300 for 1400,
// the result is 8.
TEST(RenditionMakerTest, DecodesJpegAtTheSmallestSufficientScale)
{
    EXPECT_EQ(jpegScaleEighths(6000, 4000, 1400), 2); // 750 x 500 is too small
    EXPECT_EQ(jpegScaleEighths(6000, 4000, 400), 1);
    EXPECT_EQ(jpegScaleEighths(6000, 4000, 751), 2);
    EXPECT_EQ(jpegScaleEighths(4000, 6000, 1500), 2); // either side may reach it
    EXPECT_EQ(jpegScaleEighths(6000, 4000, 3001), 8);
    EXPECT_EQ(jpegScaleEighths(300, 200, 1400), 8);
    EXPECT_EQ(jpegScaleEighths(9, 9, 2), 1); // ceil(9 / 8) = 2
    // Zero is raised to 1 so that there is a side to aim for, and 65535 is the largest side that
    // the 16-bit fields of a JPEG header can hold.
    EXPECT_EQ(clampDecodeTarget(0), 1u);
    EXPECT_EQ(clampDecodeTarget(70000), 65535u);
    EXPECT_EQ(clampDecodeTarget(1400), 1400u);
}

TEST(RenditionMakerTest, SmallImageIsReencodedNotEnlarged)
{
    const Parts parts = split(makeRendition(cameraJpeg(photoLikeImage(300, 200)), 400, 1400));
    EXPECT_EQ(parts.header.width, 300u);
    EXPECT_EQ(parts.header.height, 200u);
    EXPECT_EQ(decode(parts.display).size(), QSize(300, 200));
    EXPECT_EQ(decode(parts.thumbnail).size(), QSize(300, 200));
    // Both copies come from one file and keep its size, yet their tables differ, so the source
    // bytes can't have been passed through for both.
    EXPECT_EQ(inspectJpeg(parts.display).luminanceQuant[0], 4);
    EXPECT_EQ(inspectJpeg(parts.thumbnail).luminanceQuant[0], 6);
}

TEST(RenditionMakerTest, AlphaDecidesPngCopies)
{
    QImage withAlpha(60, 40, QImage::Format_ARGB32);
    withAlpha.fill(QColor(20, 120, 220, 255));
    // Colour values under zero or partial alpha are easily lost in a premultiplied round trip or a
    // JPEG, so these two pixels show whether the copies are lossless.
    withAlpha.setPixelColor(5, 5, QColor(255, 0, 0, 0));
    withAlpha.setPixelColor(6, 5, QColor(0, 255, 0, 128));
    const Parts png = split(makeRendition(encodeWithQt(withAlpha, "png"), 400, 1600));
    EXPECT_EQ(png.header.format, 1);
    ASSERT_TRUE(isPng(png.thumbnail));
    ASSERT_TRUE(isPng(png.display));
    // Not resized, so kept exactly.
    const QImage thumbnail = decode(png.thumbnail).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(thumbnail.size(), QSize(60, 40));
    EXPECT_EQ(thumbnail.pixelColor(5, 5).alpha(), 0);
    EXPECT_EQ(thumbnail.pixelColor(6, 5), QColor(0, 255, 0, 128));
    EXPECT_EQ(thumbnail.pixelColor(30, 30), QColor(20, 120, 220, 255));

    const Parts shrunk = split(makeRendition(encodeWithQt(withAlpha, "png"), 30, 0));
    EXPECT_EQ(shrunk.header.format, 1);
    EXPECT_EQ(decode(shrunk.thumbnail).size(), QSize(30, 20));
    EXPECT_TRUE(decode(shrunk.thumbnail).hasAlphaChannel());

    // The source is a PNG here as well, so it is the missing alpha channel and not the file type
    // that leads to JPEG copies.
    const Parts opaque = split(makeRendition(encodeWithQt(photoLikeImage(60, 40), "png"), 400, 1600));
    EXPECT_EQ(opaque.header.format, 0);
    EXPECT_TRUE(isJpeg(opaque.thumbnail));
    EXPECT_TRUE(isJpeg(opaque.display));
}

TEST(RenditionMakerTest, CmykJpegGivesColourJpegCopies)
{
    const Parts parts = split(makeRendition(cmykJpeg(320, 240), 100, 0));
    EXPECT_EQ(parts.header.format, 0);
    EXPECT_EQ(parts.header.width, 100u);
    EXPECT_EQ(parts.header.height, 75u);
    ASSERT_TRUE(isJpeg(parts.thumbnail));
    // The source has four components; a copy that kept them would not be ordinary colour JPEG.
    EXPECT_EQ(inspectJpeg(parts.thumbnail).components, 3);
}

TEST(RenditionMakerTest, OtherFormatsAndPixelDepths)
{
    const QImage photo = photoLikeImage(90, 60);
    // The 16-bit PNG with alpha holds the same opaque photo as the others, so having an alpha
    // channel is enough for format 1, whatever its values.
    const struct {
        const char* name;
        QByteArray file;
        int format;
    } cases[] = {
        {"grey jpeg", encodeWithQt(photo.convertToFormat(QImage::Format_Grayscale8), "jpg"), 0},
        {"16-bit png", encodeWithQt(photo.convertToFormat(QImage::Format_RGBX64), "png"), 0},
        {"16-bit grey png", encodeWithQt(photo.convertToFormat(QImage::Format_Grayscale16), "png"), 0},
        {"16-bit png with alpha", encodeWithQt(photo.convertToFormat(QImage::Format_RGBA64), "png"), 1},
        {"webp", encodeWithQt(photo, "webp"), 0},
        {"tiff", encodeWithQt(photo, "tiff"), 0},
        {"bmp", encodeWithQt(photo, "bmp"), 0},
        {"orientation in png", withOrientation(encodeWithQt(photo, "png"), 8), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Parts parts = split(makeRendition(c.file, 45, 80));
        EXPECT_EQ(parts.header.format, c.format);
        // The flag hangs on the case's name, so renaming that row means changing this string as
        // well.
        const bool turned = QByteArray(c.name) == "orientation in png";
        // 90 x 60 brought to 80 gives 60 * 80 / 90 = 53.3, so 53, and brought to 45 it gives
        // exactly 30. Orientation 8 is a quarter turn and swaps the sides.
        const QSize display = turned ? QSize(53, 80) : QSize(80, 53);
        const QSize thumbnail = turned ? QSize(30, 45) : QSize(45, 30);
        EXPECT_EQ(QSize(int(parts.header.width), int(parts.header.height)), display);
        EXPECT_EQ(decode(parts.display).size(), display);
        EXPECT_EQ(decode(parts.thumbnail).size(), thumbnail);
        // The grey sources are included here: their copies are written with three components too.
        if (c.format == 0) {
            EXPECT_EQ(inspectJpeg(parts.thumbnail).components, 3);
        }
    }
}

// Qt has no GIF writer: a 6 x 4 GIF (8 colours, no transparency) made by ImageMagick.
TEST(RenditionMakerTest, GifIsDecoded)
{
    static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x06, 0x00, 0x04, 0x00, 0xf1, 0x00, 0x00, 0xff,
                                        0x00, 0x00, 0xaa, 0x00, 0x55, 0x55, 0x00, 0xaa, 0x00, 0x00, 0xff, 0x21, 0xf9, 0x04,
                                        0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x06, 0x00, 0x04, 0x00,
                                        0x00, 0x02, 0x07, 0x84, 0x1f, 0xa9, 0xc2, 0x3d, 0x0f, 0x0b, 0x00, 0x3b};
    // The length is passed because the data contains zero bytes, at which a plain C string would
    // end.
    const Parts parts = split(makeRendition(QByteArray(reinterpret_cast<const char*>(gif), sizeof gif), 3, 0));
    EXPECT_EQ(parts.header.format, 0);
    EXPECT_EQ(decode(parts.thumbnail).size(), QSize(3, 2));
}

namespace {

// The call needs the qualified name, since inside this namespace the plain one finds only this
// two-argument function.
QByteArray jpegClaiming(int width, int height)
{
    return quillory::imaging::testing::jpegClaiming(cameraJpeg(photoLikeImage(16, 16)), width, height);
}

// Bitwise form of the CRC that PNG chunks use. 0 - (crc & 1) is all ones when the low bit is set
// and 0 otherwise, so the polynomial is applied without a branch.
quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG signature, a well-formed header chunk and the start of an empty data chunk.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    const auto big32 = [](quint32 v) {
        const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    // The chunk's data is 4 + 4 + 5 = 13 bytes, the length written in front of it. The checksum
    // covers type and data but not that length. The explicit 5 keeps the trailing zero bytes.
    const QByteArray body = QByteArray("IHDR") + big32(width) + big32(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + big32(13) + body + big32(crc32(body)) + big32(0) + "IDAT" + big32(crc32("IDAT"));
}

} // namespace

TEST(RenditionMakerTest, BadInputGivesAnErrorText)
{
    const QByteArray jpeg = cameraJpeg(photoLikeImage(64, 64));
    const QByteArray png = encodeWithQt(photoLikeImage(64, 64), "png");
    QByteArray flippedPng = png;
    flippedPng[40] = char(flippedPng[40] ^ 0x55); // inside the image data: checksum fails
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("this is not an image")},
        {"jpeg marker only", QByteArray("\xFF\xD8", 2)},
        {"jpeg marker and noise", QByteArray("\xFF\xD8\xFF\xE0 junk junk junk junk", 24)},
        {"jpeg cut in its header", jpeg.left(120)},
        {"png signature only", png.left(8)},
        {"png cut in its header", png.left(30)},
        {"png with a damaged chunk", flippedPng},
        {"zeros", QByteArray(4096, '\0')},
    };
    for (const auto& c : cases) {
        // A failed result carries a text and no bytes, so a caller never gets part of a record.
        const RenditionResult result = makeRendition(c.bytes, 400, 1600);
        EXPECT_FALSE(result.ok()) << c.name;
        EXPECT_FALSE(result.error.isEmpty()) << c.name;
        EXPECT_TRUE(result.bytes.isEmpty()) << c.name;
    }
}

// Qt has readers for more formats than photos come in; those are not used.
TEST(RenditionMakerTest, NonPhotoFormatsAreRefused)
{
    const QByteArray svg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                         "<rect width=\"20\" height=\"10\" fill=\"red\"/></svg>");
    const QImage photo = photoLikeImage(16, 16);
    // These files are intact, so the fixed error text shows that they are turned away for their
    // format and not for damage.
    for (const QByteArray& file : {svg, encodeWithQt(photo, "ico"), encodeWithQt(photo, "ppm")}) {
        const RenditionResult result = makeRendition(file, 400, 0);
        EXPECT_EQ(result.error, QStringLiteral("Unsupported image format"));
    }
}

TEST(RenditionMakerTest, ImagesAboveThePixelCapAreRefusedByTheirHeader)
{
    // The claimed 20000 x 20000 is 400 megapixels against a limit of 250, while 15000 x 16000
    // further down is 240. The files hold hardly any picture data, so the size in the message can
    // only come from the header.
    for (const QByteArray& file : {jpegClaiming(20000, 20000), pngClaiming(20000, 20000)}) {
        const RenditionResult result = makeRendition(file, 400, 0);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error, QStringLiteral("image is too large: 20000 x 20000 pixels exceeds the limit of 250 megapixels"));
    }
    // Just under the cap the header alone is not refused; the missing data fails instead.
    const RenditionResult underCap = makeRendition(jpegClaiming(15000, 16000), 400, 0);
    EXPECT_FALSE(underCap.error.contains(QStringLiteral("too large")));
}

// A scan cut short still decodes, the missing rows filled in grey, as image viewers do.
TEST(RenditionMakerTest, JpegCutInItsScanStillGivesCopies)
{
    const QByteArray jpeg = cameraJpeg(photoLikeImage(640, 480));
    // split fails the test unless the result is a success, so half the file has to give a complete
    // record with the sizes of the whole picture, 640 x 480 brought to 200 x 150.
    const Parts parts = split(makeRendition(jpeg.left(jpeg.size() / 2), 100, 200));
    EXPECT_EQ(parts.header.width, 200u);
    EXPECT_EQ(parts.header.height, 150u);
}

TEST(RenditionMakerTest, ExtremeMaxima)
{
    const QByteArray jpeg = cameraJpeg(photoLikeImage(120, 80));
    // Zero means different things for the two maxima: the thumbnail is still made, at the smallest
    // size of 1 x 1, while the display copy is left out.
    const Parts tiny = split(makeRendition(jpeg, 0, 0));
    EXPECT_EQ(decode(tiny.thumbnail).size(), QSize(1, 1));
    // The largest quint32 must neither overflow in the size arithmetic nor enlarge the picture.
    const Parts huge = split(makeRendition(jpeg, 4294967295u, 4294967295u));
    EXPECT_EQ(decode(huge.thumbnail).size(), QSize(120, 80));
    EXPECT_EQ(decode(huge.display).size(), QSize(120, 80));
}
