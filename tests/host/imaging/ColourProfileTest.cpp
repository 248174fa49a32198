// Photos with their own colour profile: the profile read from each container, and renditions
// that show the photo's colours in sRGB (CIEDE2000 against the colours the photo was made from).
#include "imaging/ColourFixtures.h"
#include "imaging/IccProfile.h"
#include "imaging/Rendition.h"
#include "imaging/RenditionService.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>
#include <lcms2.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quillory::imaging;
using namespace quillory::imaging::testing;

namespace {

// Takes over the profile handle and closes it, so the caller must neither use nor close it
// afterwards.
QByteArray savedProfile(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    // With a null buffer Little CMS only reports the size needed; the second call writes into a
    // buffer of that size.
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// Display P3: P3 primaries, the D65 white and the sRGB tone curve, as phones write it.
QByteArray displayP3Profile()
{
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    // Parameters of Little CMS curve type 4, in the order g, a, b, c, d: (aX + b)^g from d upwards
    // and cX below it. At X = 1 this is ((1 + 0.055) / 1.055)^2.4 = 1.
    const cmsFloat64Number srgb[5] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgb);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    // One curve fills all three slots, so it is freed once; the profile keeps its own copy.
    cmsFreeToneCurve(curve);
    return savedProfile(profile);
}

// Quality matters for JPEG; a PNG stays lossless whatever the value.
QByteArray encoded(const QImage& image, const char* format, int quality = 95)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A chunk is the data length in big-endian order, the type, the data and a CRC. The CRC covers
// type and data but not the length, which is why `covered` is built separately.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    chunk += type + data;
    const QByteArray covered = type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(covered.constData()), uInt(covered.size()));
    QByteArray tail(4, '\0');
    qToBigEndian<quint32>(quint32(crc), tail.data());
    return chunk + tail;
}

// A PNG with an iCCP chunk after its header chunk; `compressed` replaces the zlib data.
QByteArray pngWithProfile(const QByteArray& png, const QByteArray& profile, const QByteArray& compressed = {})
{
    QByteArray data = compressed;
    if (data.isEmpty()) {
        // compressBound gives the worst-case size for the buffer. compress then sets `size` to the
        // length really written, and the second resize trims the rest.
        uLongf size = compressBound(uLong(profile.size()));
        data.resize(qsizetype(size));
        compress(reinterpret_cast<Bytef*>(data.data()), &size, reinterpret_cast<const Bytef*>(profile.constData()),
                 uLong(profile.size()));
        data.resize(qsizetype(size));
    }
    // The header chunk takes 25 bytes: 4 of length, 4 of type, 13 of data and 4 of CRC.
    const qsizetype afterHeader = 8 + 25; // signature, IHDR
    // The name has 11 characters, so a length of 12 takes in its terminating zero. The char(0)
    // after it is the compression method, deflate.
    return png.left(afterHeader) + pngChunk("iCCP", QByteArray("ICC profile", 12) + char(0) + data) + png.mid(afterHeader);
}

// Builds only the RIFF container with its VP8X and ICCP chunks. It holds no picture data, so it
// serves for reading the profile and not for decoding.
QByteArray webpWithProfile(const QByteArray& profile)
{
    const auto chunk = [](const QByteArray& type, QByteArray data) {
        QByteArray size(4, '\0');
        // The size is stored before padding and so counts the real data only: 3 bytes are recorded
        // as 3 but take up 4, since RIFF chunks start at even offsets.
        qToLittleEndian<quint32>(quint32(data.size()), size.data());
        if (data.size() % 2)
            data += '\0';
        return type + size + data;
    };
    const QByteArray body = "WEBP" + chunk("VP8X", QByteArray(10, '\0')) + chunk("ICCP", profile);
    QByteArray size(4, '\0');
    // The outer size counts "WEBP" and the chunks, but not "RIFF" or the size field itself.
    qToLittleEndian<quint32>(quint32(body.size()), size.data());
    return "RIFF" + size + body;
}

TEST(ColourProfileTest, TheProfileIsReadFromEveryContainer)
{
    const QByteArray profile = fileBytes(kAdobeRgbProfileFile);
    ASSERT_FALSE(profile.isEmpty()) << "colord-data provides " << kAdobeRgbProfileFile;
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    const QByteArray jpeg = encoded(picture, "JPEG");
    const QByteArray png = encoded(picture, "PNG");

    // A file without a profile is neither found nor a problem; a damaged profile is a problem and
    // not found.
    struct Case {
        const char* name;
        QByteArray file;
        bool found;
        bool problem;
    };
    // A piece size of size / 3 + 1 always yields three segments here: 560 bytes, for example,
    // would split into 187, 187 and 186.
    const std::vector<Case> cases{
        {"JPEG, one segment", jpegWithProfile(jpeg, profile, 65000), true, false},
        {"JPEG, three segments", jpegWithProfile(jpeg, profile, profile.size() / 3 + 1), true, false},
        {"JPEG, segments written out of order", jpegWithProfile(jpeg, profile, profile.size() / 3 + 1, {3, 1, 2}), true, false},
        {"JPEG, a segment missing", jpegWithProfile(jpeg, profile, profile.size() / 3 + 1, {1, 3}), false, true},
        {"JPEG, a segment twice", jpegWithProfile(jpeg, profile, profile.size() / 3 + 1, {1, 2, 2, 3}), false, true},
        {"JPEG without a profile", jpeg, false, false},
        {"PNG iCCP", pngWithProfile(png, profile), true, false},
        {"PNG iCCP that does not inflate", pngWithProfile(png, profile, QByteArray("\x78\x9c garbage", 10)), false, true},
        {"PNG without a profile", png, false, false},
        {"WebP ICCP", webpWithProfile(profile), true, false},
        {"not an image", QByteArray("hello"), false, false},
    };
    for (const Case& c : cases) {
        const EmbeddedIccProfile read = readEmbeddedIccProfile(c.file);
        EXPECT_EQ(read.bytes == profile, c.found) << c.name;
        // A failed read must leave the bytes empty, not hand back the part that could be
        // collected.
        EXPECT_EQ(read.bytes.isEmpty(), !c.found) << c.name;
        EXPECT_EQ(!read.problem.isEmpty(), c.problem) << c.name;
    }
}

// Patches of many colours (inside every gamut used here), 48 px each.
constexpr int kPatch = 48;
// Patches per side, which makes 64 patches in an image of 384 × 384 pixels.
constexpr int kPatches = 8;

QColor patchColour(int i)
{
    // Patch 10, for example, gets hue 470 % 360 = 110, saturation 40 + 170 = 210 and value 60 +
    // 150 = 210. Saturation stays within 40 to 239 and value within 60 to 249.
    return QColor::fromHsv((i * 47) % 360, 40 + (i * 37) % 200, 60 + (i * 53) % 190);
}

QImage patches()
{
    // Four bytes per pixel, which inProfile relies on when it passes rows as TYPE_RGBA_8.
    QImage image(kPatch * kPatches, kPatch * kPatches, QImage::Format_RGBX8888);
    for (int i = 0; i < kPatches * kPatches; ++i)
        for (int y = 0; y < kPatch; ++y)
            for (int x = 0; x < kPatch; ++x)
                image.setPixelColor((i % kPatches) * kPatch + x, (i / kPatches) * kPatch + y, patchColour(i));
    return image;
}

// The image's sRGB pixels converted into `profile`'s space.
QImage inProfile(const QImage& srgbImage, const QByteArray& profile)
{
    // A deep copy, so writing its rows leaves the source alone. It also supplies the fourth byte
    // of each pixel, which the transform does not write.
    QImage out = srgbImage.copy();
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE target = cmsOpenProfileFromMem(profile.constData(), cmsUInt32Number(profile.size()));
    cmsHTRANSFORM transform = cmsCreateTransform(srgb, TYPE_RGBA_8, target, TYPE_RGBA_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    for (int y = 0; y < out.height(); ++y)
        cmsDoTransform(transform, srgbImage.constScanLine(y), out.scanLine(y), cmsUInt32Number(out.width()));
    cmsDeleteTransform(transform);
    cmsCloseProfile(target);
    cmsCloseProfile(srgb);
    return out;
}

// CIEDE2000 between each patch's colour and the middle of that patch in `shown` (sRGB): mean
// and 99th percentile.
std::pair<double, double> patchDifferences(const QImage& shown)
{
    std::vector<std::pair<QColor, QColor>> pairs;
    // The rendition may be smaller than the original. At 300 pixels wide the scale is 300 / 384 =
    // 0.78125, and the middle of patch 0 falls at 18.75, read as pixel 18. Sampling the middle
    // avoids edges where neighbouring colours mix.
    const double scale = double(shown.width()) / (kPatch * kPatches);
    for (int i = 0; i < kPatches * kPatches; ++i)
        pairs.emplace_back(patchColour(i), shown.pixelColor(int(((i % kPatches) + 0.5) * kPatch * scale),
                                                            int(((i / kPatches) + 0.5) * kPatch * scale)));
    // With 64 pairs the 99th percentile is the sorted entry int(63 × 0.99) = 62, the second
    // largest difference.
    return colourDifferences(pairs);
}

TEST(ColourProfileTest, RenditionsShowTheColoursOfPhotosMadeInWideGamuts)
{
    const QImage original = patches();
    const struct {
        const char* name;
        QByteArray profile;
    } spaces[] = {{"Adobe RGB (1998)", fileBytes(kAdobeRgbProfileFile)}, {"Display P3", displayP3Profile()}};
    for (const auto& space : spaces) {
        ASSERT_FALSE(space.profile.isEmpty()) << space.name;
        // The pixel values are in the wide space but the file does not say so. Both renditions
        // below start from these same bytes, so the embedded profile is all that differs.
        const QByteArray untagged = encoded(inProfile(original, space.profile), "JPEG", 95);
        const auto [mean, p99] = patchDifferences(renditionDisplayCopy(jpegWithProfile(untagged, space.profile, 1000), 100, 300));
        EXPECT_LE(mean, 1.5) << space.name;
        EXPECT_LE(p99, 3.0) << space.name;
        // The same pixels read as sRGB are off by far more: the conversion is what brings them back.
        const double unconverted = patchDifferences(renditionDisplayCopy(untagged, 100, 300)).first;
        EXPECT_GT(unconverted, mean + 1.5) << space.name;
        std::printf("%s: CIEDE2000 mean %.2f, 99th percentile %.2f; read as sRGB %.2f\n", space.name, mean, p99, unconverted);
    }
}

TEST(ColourProfileTest, UnreadableAndSrgbProfilesLeaveThePixelsAsTheyAre)
{
    const QByteArray plain = encoded(patches(), "JPEG", 90);
    const QByteArray expected = makeRendition(plain, 100, 300).bytes;
    ASSERT_FALSE(expected.isEmpty());
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    // savedProfile closes the handle, so there is no separate close here.
    const QByteArray srgbProfile = savedProfile(srgb);
    // The first is 600 bytes that form no profile, the second a valid sRGB one. Neither may make
    // the rendition fail or alter its pixels.
    for (const QByteArray& profile : {QByteArray(600, 'x'), srgbProfile}) {
        const RenditionResult result = makeRendition(jpegWithProfile(plain, profile, 1000), 100, 300);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        const auto header = readRenditionHeader(result.bytes);
        ASSERT_TRUE(header.has_value());
        // Everything after the header must match byte for byte; the headers themselves are not
        // compared.
        EXPECT_EQ(result.bytes.mid(RenditionHeader::Size), expected.mid(RenditionHeader::Size));
    }
}

} // namespace
