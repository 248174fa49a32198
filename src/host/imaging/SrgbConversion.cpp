/*
 * Turns ICC profile bytes into a shared converter to sRGB and runs rows through it. Both factories
 * lead to make(), which looks the profile up in a small process-wide cache and on a miss opens it,
 * tests whether it is RGB and differs from sRGB, and builds a Little CMS transform plus, where
 * possible, a matrix shaper. A null result means the pixels go on unconverted, and inSrgb() then
 * leaves the converter stage out. Otherwise SrgbRowConverter converts each row into its own buffer
 * and hands that to the next sink.
 */
#include "imaging/SrgbConversion.h"

#include <QLoggingCategory>

#include <lcms2.h>

#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace quillory::imaging {

Q_LOGGING_CATEGORY(lcColour, "quillory.colour")

namespace {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

// sRGB's colorants adapted to D50, as every sRGB profile states them.
constexpr std::array<cmsCIEXYZ, 3> kSrgbColorants{{{0.4361, 0.2225, 0.0139}, {0.3851, 0.7169, 0.0971}, {0.1431, 0.0606, 0.7141}}};

double srgbCurve(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// A matrix-and-curves profile whose colorants and tone curves are sRGB's: converting would
// only add rounding.
bool describesSrgb(cmsHPROFILE profile)
{
    const std::array<cmsTagSignature, 3> colorants{cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    const std::array<cmsTagSignature, 3> curves{cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, colorants[i]));
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, curves[i]));
        // A profile missing one of the six tags is not taken for sRGB and goes on to a real
        // transform.
        if (!xyz || !curve)
            return false;
        if (std::abs(xyz->X - kSrgbColorants[i].X) > 0.002 || std::abs(xyz->Y - kSrgbColorants[i].Y) > 0.002
            || std::abs(xyz->Z - kSrgbColorants[i].Z) > 0.002)
            return false;
        // 1/16 is exact in binary, so the 17 samples run from 0 through exactly 1.
        for (double v = 0.0; v <= 1.0; v += 1.0 / 16) {
            if (std::abs(cmsEvalToneCurveFloat(curve, cmsFloat32Number(v)) - srgbCurve(v)) > 0.002)
                return false;
        }
    }
    return true;
}

struct CacheKey {
    QByteArray profile;
    PixelLayout layout;
    bool qtOrder; // blue, green, red as QImage holds them
    // The profile bytes come last, so they are compared only when layout and byte order match.
    bool operator<(const CacheKey& other) const
    {
        if (layout != other.layout)
            return layout < other.layout;
        if (qtOrder != other.qtOrder)
            return qtOrder < other.qtOrder;
        return profile < other.profile;
    }
};

// What a profile came to: its conversion, or none (nothing to convert, or a profile that
// cannot be used, which each photo carrying it logs).
struct CachedConversion {
    std::shared_ptr<const SrgbConversion> conversion;
    // Null together with a null conversion means nothing to convert. The text is a string literal,
    // so the cache need not own it.
    const char* unusable = nullptr;
};

// Recent profiles. Photos of one camera share a profile, so a few entries serve a whole import.
constexpr std::size_t kCachedProfiles = 16;

} // namespace

std::shared_ptr<const SrgbConversion> SrgbConversion::forProfile(const QByteArray& profile, PixelLayout layout,
                                                                 const QByteArray& source)
{
    if (layout != PixelLayout::Rgbx && layout != PixelLayout::Rgba)
        return nullptr;
    return make(profile, layout, false, source);
}

std::shared_ptr<const SrgbConversion> SrgbConversion::forQtPixels(const QByteArray& profile, const QByteArray& source)
{
    return make(profile, PixelLayout::Rgbx, true, source);
}

std::shared_ptr<const SrgbConversion> SrgbConversion::make(const QByteArray& profile, PixelLayout layout, bool qtOrder,
                                                           const QByteArray& source)
{
    if (profile.isEmpty())
        return nullptr;
    static std::mutex mutex;
    static std::map<CacheKey, CachedConversion> cache;
    // Held through the build too, so two threads asking for the same profile make it once.
    const std::lock_guard lock(mutex);
    const CacheKey key{profile, layout, qtOrder};
    auto found = cache.find(key);
    if (found == cache.end()) {
        // Clearing drops just the cache's references: a conversion still held by a converter lives
        // on.
        if (cache.size() >= kCachedProfiles)
            cache.clear();
        CachedConversion made;
        const Profile input(cmsOpenProfileFromMem(profile.constData(), cmsUInt32Number(profile.size())));
        if (!input) {
            made.unusable = "it cannot be read";
        } else if (cmsGetColorSpace(input.get()) == cmsSigRgbData && !describesSrgb(input.get())) {
            const Profile srgb(cmsCreate_sRGBProfile());
            const cmsUInt32Number format = qtOrder ? TYPE_BGRA_8 : TYPE_RGBA_8;
            // The fourth byte counts as an extra channel, which Little CMS leaves unwritten in the
            // output unless COPY_ALPHA is set.
            void* transform = cmsCreateTransform(input.get(), format, srgb.get(), format, INTENT_RELATIVE_COLORIMETRIC,
                                                 cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE | cmsFLAGS_COPY_ALPHA);
            const MatrixShaper::Order order = qtOrder ? MatrixShaper::Order{2, 1, 0} : MatrixShaper::Order{};
            // The new object owns the transform and deletes it in its destructor; its private
            // constructor rules out make_shared.
            if (transform)
                made.conversion.reset(new SrgbConversion(transform, MatrixShaper::between(input.get(), srgb.get(), order)));
            else
                made.unusable = "it does not convert to sRGB";
        }
        // Failures and nothing-to-convert results are stored as well, so the profile is not parsed
        // again for the next photo.
        found = cache.emplace(key, std::move(made)).first;
    }
    if (found->second.unusable)
        qCWarning(lcColour) << "Ignoring the colour profile of" << source << "-" << found->second.unusable;
    return found->second.conversion;
}

SrgbConversion::SrgbConversion(void* transform, std::unique_ptr<MatrixShaper> fast)
    : transform_(transform)
    , fast_(std::move(fast))
{
}

SrgbConversion::~SrgbConversion()
{
    cmsDeleteTransform(transform_);
}

void SrgbConversion::convert(const std::uint8_t* in, std::uint8_t* out, int pixels) const
{
    if (fast_)
        fast_->convert(in, out, pixels);
    else
        cmsDoTransform(transform_, in, out, cmsUInt32Number(pixels));
}

SrgbRowConverter::SrgbRowConverter(std::shared_ptr<const SrgbConversion> conversion, int width, PixelLayout layout, RowSink& next)
    : conversion_(std::move(conversion))
    , width_(width)
    , row_(std::size_t(width) * std::size_t(bytesPerPixel(layout)))
    , next_(next)
{
}

RowSink& inSrgb(std::shared_ptr<const SrgbConversion> conversion, int width, PixelLayout layout, RowSink& next,
                std::unique_ptr<SrgbRowConverter>& holder)
{
    // holder stays untouched here. Otherwise the returned reference is valid only while holder
    // keeps the converter, and next must outlive it.
    if (!conversion)
        return next;
    holder = std::make_unique<SrgbRowConverter>(std::move(conversion), width, layout, next);
    return *holder;
}

void SrgbRowConverter::takeRow(const std::uint8_t* row)
{
    // The incoming row is const and belongs to the caller, so the output goes to row_. The next
    // call overwrites it, so the next sink must use the bytes before returning.
    conversion_->convert(row, row_.data(), width_);
    next_.takeRow(row_.data());
}

} // namespace quillory::imaging
