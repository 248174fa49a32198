// HEIC photographs as phones write them: made at test time with libheif's heif-enc from a JPEG
// with an EXIF orientation, and read back upright through the rendition path.
#include "imaging/ExifOrientation.h"
#include "imaging/HeifRowReader.h"
#include "imaging/IccProfile.h"
#include "imaging/ImageDecoder.h"
#include "imaging/SrgbConversion.h"
#include "imaging/Rendition.h"
#include "imaging/RenditionService.h"

#include "imaging/ColourFixtures.h"
#include "imaging/ImagingFixtures.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quillory::imaging;
using namespace quillory::imaging::testing;

namespace {

// 60 × 40, blue in the top-left 20 × 20, red elsewhere, as a JPEG.
QByteArray markedJpeg()
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(QColor(220, 30, 30));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixelColor(x, y, QColor(30, 60, 220));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

// `jpeg` encoded as HEIC by heif-enc with `options`; empty when the tool fails.
QByteArray heicOf(const QByteArray& jpeg, const QStringList& options = {})
{
    QTemporaryDir dir;
    QFile input(dir.filePath(QStringLiteral("in.jpg")));
    if (!input.open(QIODevice::WriteOnly) || input.write(jpeg) != jpeg.size())
        return {};
    input.close();
    QProcess encoder;
    encoder.start(QStringLiteral("heif-enc"),
                  QStringList{QStringLiteral("-q"), QStringLiteral("95")} + options
                      + QStringList{input.fileName(), QStringLiteral("-o"), dir.filePath(QStringLiteral("out.heic"))});
    if (!encoder.waitForFinished(60000) || encoder.exitCode() != 0)
        return {};
    QFile output(dir.filePath(QStringLiteral("out.heic")));
    return output.open(QIODevice::ReadOnly) ? output.readAll() : QByteArray();
}

class HeifTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("heif-enc")).isEmpty())
            FAIL() << "heif-enc is missing (scripts/setup installs libheif-examples)";
    }
};

TEST_F(HeifTest, AHeicPhotoWithOrientationSixIsShownUpright)
{
    const QByteArray heic = heicOf(withOrientation(markedJpeg(), 6));
    ASSERT_FALSE(heic.isEmpty());
    ASSERT_TRUE(looksLikeHeif(heic));

    const QImage shown = renditionDisplayCopy(heic, 20, 600);
    ASSERT_EQ(shown.size(), QSize(40, 60)) << "turned a quarter";
    // Turned clockwise: the blue corner moves from the top left to the top right.
    EXPECT_LT(shown.pixelColor(30, 8).red(), 100);
    EXPECT_GT(shown.pixelColor(30, 8).blue(), 150);
    EXPECT_GT(shown.pixelColor(8, 8).red(), 150);
}

TEST_F(HeifTest, HeicFilesCarryTheirProfileAndTheirSizeIsCheckedFirst)
{
    const QByteArray heic = heicOf(markedJpeg());
    ASSERT_FALSE(heic.isEmpty());
    EXPECT_FALSE(heifHasTransformations(heic));
    EXPECT_EQ(readExifOrientation(heic), 1);
    const HeifRowReader reader(heic);
    EXPECT_TRUE(reader.error().isEmpty()) << reader.error().toStdString();
    EXPECT_EQ(reader.size(), QSize(60, 40));
    EXPECT_TRUE(readEmbeddedIccProfile(heic).bytes.isEmpty());

    const QByteArray adobeRgb = fileBytes(kAdobeRgbProfileFile);
    const QByteArray tagged = heicOf(jpegWithProfile(markedJpeg(), adobeRgb, 60000));
    ASSERT_FALSE(tagged.isEmpty());
    EXPECT_EQ(readEmbeddedIccProfile(tagged).bytes, adobeRgb) << "heif-enc carries the JPEG's profile";

    // A damaged file is refused with a reason, never a crash.
    const QByteArray damaged = heic.left(heic.size() / 2);
    EXPECT_FALSE(makeRendition(damaged, 20, 600).ok());
}

// Colour parameters instead of a profile (as many phones write): Display P3 primaries with the
// sRGB curve become a profile under which a muted red shows redder in sRGB; BT.709's primaries
// are sRGB's own and PQ's high dynamic range cannot be printed, so neither makes a profile.
TEST(HeifColourParameters, DisplayP3BecomesAProfileAndSrgbOrHdrDoNot)
{
    const std::array<float, 8> p3{0.680F, 0.320F, 0.265F, 0.690F, 0.150F, 0.060F, 0.3127F, 0.3290F};
    const QByteArray profile = profileForColourParameters({12, 13, p3});
    ASSERT_FALSE(profile.isEmpty());
    const auto conversion = SrgbConversion::forProfile(profile, PixelLayout::Rgbx);
    ASSERT_NE(conversion, nullptr);
    std::uint8_t pixel[4] = {200, 100, 100, 255};
    conversion->convert(pixel, pixel, 1);
    EXPECT_GT(pixel[0], 208);
    EXPECT_LT(pixel[1], 100);
    const std::array<float, 8> bt709{0.64F, 0.33F, 0.30F, 0.60F, 0.15F, 0.06F, 0.3127F, 0.3290F};
    EXPECT_TRUE(profileForColourParameters({1, 13, bt709}).isEmpty());
    EXPECT_TRUE(profileForColourParameters({12, 16, p3}).isEmpty());
}

// A stored thumbnail that covers the request is decoded in place of the whole photo; a larger
// request decodes the photo itself.
TEST_F(HeifTest, TheStoredThumbnailServesRequestsItCovers)
{
    const QByteArray heic = heicOf(markedJpeg(), {QStringLiteral("-t"), QStringLiteral("32")});
    ASSERT_FALSE(heic.isEmpty());
    RowDecoder small(heic, 30);
    EXPECT_EQ(small.sourceSize(), QSize(60, 40));
    EXPECT_EQ(small.size(), QSize(32, 20));
    RowDecoder large(heic, 50);
    EXPECT_EQ(large.size(), QSize(60, 40));
    const QImage thumbnail = renditionDisplayCopy(heic, 30, 600);
    EXPECT_EQ(thumbnail.size(), QSize(60, 40)) << "the display copy is made from the photo";
}

} // namespace
