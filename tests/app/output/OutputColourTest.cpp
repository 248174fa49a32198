// The output colour space: the Adobe RGB profile made here, lab profiles accepted or refused,
// the conversion from sRGB and the soft proof's gamut warning, and the profile embedded in
// JPEG and PNG files as readers find it (split over several segments when large).
#include "imaging/ColourFixtures.h"
#include "imaging/IccProfile.h"
#include "imaging/MatrixShaper.h"
#include "output/OutputColour.h"
#include "output/ProfileEmbedding.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <lcms2.h>

using namespace quillory;

namespace {

// An RGB profile with primaries well inside sRGB's: pure sRGB red is outside it.
QByteArray narrowProfile(const char* description, std::size_t padding = 0)
{
    return imaging::testing::rgbProfile(description, imaging::testing::kNarrowPrimaries, 2.2, padding);
}

QColor through(const imaging::PixelTransform& transform, QColor colour)
{
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.setPixelColor(0, 0, colour);
    transform.convert(pixel.constScanLine(0), pixel.scanLine(0), 1);
    return pixel.pixelColor(0, 0);
}

QByteArray encoded(const char* format)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(OutputColourTest, AdobeRgbConvertsFromSrgbAndKnowsItsName)
{
    const auto adobe = imaging::OutputProfile::adobeRgb();
    EXPECT_EQ(adobe->description(), QStringLiteral("Adobe RGB (1998)"));
    EXPECT_FALSE(adobe->hasPerceptual()) << "a matrix profile has no perceptual table";
    const auto toAdobe = adobe->fromSrgb(imaging::RenderingIntent::RelativeColorimetric);
    ASSERT_NE(toAdobe, nullptr);
    // sRGB's green in Adobe RGB: about (144, 255, 60); white and black stay.
    const QColor green = through(*toAdobe, QColor(0, 255, 0));
    EXPECT_NEAR(green.red(), 144, 4);
    EXPECT_GE(green.green(), 250);
    EXPECT_NEAR(green.blue(), 60, 6);
    EXPECT_EQ(through(*toAdobe, Qt::white), QColor(Qt::white));
    EXPECT_EQ(through(*toAdobe, Qt::black), QColor(Qt::black));

    const OutputColour none = outputColourFor(AlbumSettings{}, QString());
    EXPECT_EQ(none.profile, nullptr) << "sRGB converts nothing";
    EXPECT_TRUE(none.problem.isEmpty());
}

TEST(OutputColourTest, LabProfilesAreReadOrRefusedWithTheReason)
{
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    AlbumSettings settings;
    settings.colorSpace = "Lab profile";
    const OutputColour lab = outputColourFor(settings, write(QStringLiteral("lab.icc"), narrowProfile("Lab Lustre")));
    ASSERT_NE(lab.profile, nullptr) << lab.problem.toStdString();
    EXPECT_EQ(lab.profile->description(), QStringLiteral("Lab Lustre"));

    const struct {
        QString path;
        const char* problem;
    } refused[] = {
        {QString(), "No lab colour profile is chosen"},
        {dir.filePath(QStringLiteral("gone.icc")), "The lab colour profile gone.icc cannot be read"},
        {write(QStringLiteral("text.icc"), "not a profile"),
         "The lab colour profile text.icc cannot be used: it is not an ICC profile"},
    };
    for (const auto& r : refused) {
        const OutputColour out = outputColourFor(settings, r.path);
        EXPECT_EQ(out.profile, nullptr);
        EXPECT_EQ(out.problem, QString::fromLatin1(r.problem));
    }
}

// The soft proof keeps colours the print can hold and, asked to, paints the others grey.
TEST(OutputColourTest, SoftProofMarksColoursOutsideThePrintsGamut)
{
    const auto narrow = imaging::OutputProfile::fromBytes(narrowProfile("Narrow"));
    ASSERT_NE(narrow, nullptr);
    const auto plain = narrow->proof(imaging::RenderingIntent::RelativeColorimetric, false);
    const auto warned = narrow->proof(imaging::RenderingIntent::RelativeColorimetric, true, 0x808080);
    const QColor grey(128, 128, 128);
    const QColor red = through(*plain, QColor(255, 0, 0));
    EXPECT_GT(red.green() + red.blue(), 60) << "pure red prints duller";
    EXPECT_EQ(through(*warned, QColor(255, 0, 0)), grey);
    const QColor inside(150, 140, 130);
    EXPECT_NE(through(*warned, inside), grey);
    EXPECT_NEAR(through(*warned, inside).red(), 150, 3);
}

// Profiles embedded in JPEG and PNG files read back whole; one larger than a JPEG segment is
// split over numbered segments. Files that are neither come back unchanged.
TEST(OutputColourTest, EmbeddedProfilesReadBackWhole)
{
    const QByteArray small = narrowProfile("Small");
    const QByteArray large = narrowProfile("Large", 150000);
    ASSERT_GT(large.size(), 2 * 65519);
    for (const QByteArray& profile : {small, large}) {
        const QByteArray jpeg = jpegWithIccProfile(encoded("JPEG"), profile);
        EXPECT_EQ(imaging::readEmbeddedIccProfile(jpeg).bytes, profile);
        EXPECT_FALSE(QImage::fromData(jpeg).isNull());
        const QByteArray png = pngWithIccProfile(encoded("PNG"), profile, QStringLiteral("Lab \u00e9 profile"));
        EXPECT_EQ(imaging::readEmbeddedIccProfile(png).bytes, profile);
        EXPECT_FALSE(QImage::fromData(png).isNull());
    }
    EXPECT_EQ(jpegWithIccProfile(encoded("JPEG"), large).count("ICC_PROFILE"), (large.size() + 65518) / 65519);
    EXPECT_EQ(jpegWithIccProfile(QByteArray("plain"), small), QByteArray("plain"));
    EXPECT_EQ(pngWithIccProfile(QByteArray("plain"), small, QStringLiteral("x")), QByteArray("plain"));
}

} // namespace

namespace {

// The table conversion between matrix profiles gives Little CMS's answer within a level, on
// every channel of a spread of colours, both ways between sRGB and Adobe RGB.
TEST(OutputColourTest, MatrixProfileTablesAgreeWithLittleCms)
{
    const QByteArray adobe = imaging::OutputProfile::adobeRgb()->bytes();
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE wide = cmsOpenProfileFromMem(adobe.constData(), cmsUInt32Number(adobe.size()));
    std::vector<std::uint8_t> pixels;
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 7)
            for (int b = 0; b < 256; b += 3)
                pixels.insert(pixels.end(), {std::uint8_t(b), std::uint8_t(g), std::uint8_t(r), 255});
    const int count = int(pixels.size() / 4);
    for (const auto& [from, to] : {std::pair{srgb, wide}, std::pair{wide, srgb}}) {
        const auto fast = imaging::MatrixShaper::between(from, to, {2, 1, 0});
        ASSERT_NE(fast, nullptr);
        cmsHTRANSFORM reference =
            cmsCreateTransform(from, TYPE_BGRA_8, to, TYPE_BGRA_8, INTENT_RELATIVE_COLORIMETRIC,
                               cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_COPY_ALPHA | cmsFLAGS_HIGHRESPRECALC);
        std::vector<std::uint8_t> ours(pixels.size());
        std::vector<std::uint8_t> theirs(pixels.size());
        fast->convert(pixels.data(), ours.data(), count);
        cmsDoTransform(reference, pixels.data(), theirs.data(), cmsUInt32Number(count));
        cmsDeleteTransform(reference);
        int worst = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i)
            worst = std::max(worst, std::abs(int(ours[i]) - int(theirs[i])));
        EXPECT_LE(worst, 1);
    }
    cmsCloseProfile(wide);
    cmsCloseProfile(srgb);
}

} // namespace
