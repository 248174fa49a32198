#pragma once
// Photos with an embedded colour profile, made at test time: a profile that Debian ships
// (colord-data), RGB profiles made with Little CMS, JPEG files carrying a profile in APP2
// segments, and the CIEDE2000 figures colours are compared by.

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QString>

#include <lcms2.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace quillory::imaging::testing {

inline constexpr char kAdobeRgbProfileFile[] = "/usr/share/color/icc/colord/AdobeRGB1998.icc";

inline QByteArray fileBytes(const char* path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A JPEG with `profile` in APP2 segments of at most `pieceSize` bytes, written in `order`
// (segment numbers from 1; a number missing from `order` is left out).
inline QByteArray jpegWithProfile(const QByteArray& jpeg, const QByteArray& profile, qsizetype pieceSize,
                                  std::vector<int> order = {})
{
    const int count = int((profile.size() + pieceSize - 1) / pieceSize);
    if (order.empty())
        for (int n = 1; n <= count; ++n)
            order.push_back(n);
    QByteArray segments;
    for (const int n : order) {
        const QByteArray piece = profile.mid(qsizetype(n - 1) * pieceSize, pieceSize);
        const QByteArray body = QByteArray("ICC_PROFILE", 12) + char(n) + char(count) + piece;
        segments += QByteArray("\xFF\xE2", 2) + char((body.size() + 2) >> 8) + char((body.size() + 2) & 0xFF) + body;
    }
    return jpeg.left(2) + segments + jpeg.mid(2);
}

// An RGB matrix profile with these primaries (x, y of red, green, blue), D65 white and a gamma
// curve, described as `description`; `padding` characters of copyright make it larger.
inline QByteArray rgbProfile(const char* description, const cmsCIExyYTRIPLE& primaries, double gamma = 2.2,
                             std::size_t padding = 0)
{
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    const auto text = [profile](cmsTagSignature tag, const std::string& value) {
        cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(mlu, "en", "US", value.c_str());
        cmsWriteTag(profile, tag, mlu);
        cmsMLUfree(mlu);
    };
    text(cmsSigProfileDescriptionTag, description);
    if (padding > 0)
        text(cmsSigCopyrightTag, std::string(padding, 'x'));
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// Primaries well inside sRGB's, as a lab's profile for a matte paper might have.
inline constexpr cmsCIExyYTRIPLE kNarrowPrimaries{{0.55, 0.33, 1.0}, {0.30, 0.52, 1.0}, {0.18, 0.15, 1.0}};

// CIEDE2000 between the sRGB colours of each pair: mean and 99th percentile.
inline std::pair<double, double> colourDifferences(const std::vector<std::pair<QColor, QColor>>& pairs)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM toLab = cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    std::vector<double> differences;
    for (const auto& [want, got] : pairs) {
        const std::uint8_t rgb[6] = {std::uint8_t(want.red()), std::uint8_t(want.green()), std::uint8_t(want.blue()),
                                     std::uint8_t(got.red()),  std::uint8_t(got.green()),  std::uint8_t(got.blue())};
        cmsCIELab both[2];
        cmsDoTransform(toLab, rgb, both, 2);
        differences.push_back(cmsCIE2000DeltaE(&both[0], &both[1], 1, 1, 1));
    }
    cmsDeleteTransform(toLab);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    std::sort(differences.begin(), differences.end());
    double sum = 0;
    for (const double d : differences)
        sum += d;
    return {sum / double(differences.size()), differences[std::size_t(double(differences.size() - 1) * 0.99)]};
}

} // namespace quillory::imaging::testing
