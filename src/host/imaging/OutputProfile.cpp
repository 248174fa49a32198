/*
 * Makes or opens an ICC profile and builds the pixel conversions that lead into it or preview it.
 * An `OutputProfile` comes from `adobeRgb` or `fromBytes`, owns its Little CMS handle and
 * afterwards changes only in its cache. `fromSrgb` and `proof` search that cache under its mutex,
 * create a `PixelTransform` on a miss and share it with the caller, who may keep it after the
 * profile object is gone. `PixelTransform::convert` then runs without a lock.
 */
#include "imaging/OutputProfile.h"

#include "imaging/MatrixShaper.h"

#include <lcms2.h>

#include <map>
#include <mutex>
#include <tuple>

namespace quillory::imaging {

namespace {

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

QString descriptionOf(cmsHPROFILE profile)
{
    // The first call asks for the size in bytes, terminator included, hence the division by the
    // width of wchar_t; `c_str` below stops at the terminator.
    const cmsUInt32Number length = cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", nullptr, 0);
    if (length == 0)
        return {};
    std::wstring text(length / sizeof(wchar_t), L'\0');
    cmsGetProfileInfo(profile, cmsInfoDescription, "en", "US", text.data(), length);
    return QString::fromWCharArray(text.c_str()).trimmed();
}

QByteArray savedBytes(cmsHPROFILE profile)
{
    // Saved in two calls: one without a buffer to learn the size, one to fill it. Failure gives an
    // empty array.
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile, nullptr, &size) || size == 0)
        return {};
    QByteArray bytes(qsizetype(size), '\0');
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
        return {};
    return bytes;
}

cmsUInt32Number lcmsIntent(RenderingIntent intent, bool perceptual)
{
    return intent == RenderingIntent::Perceptual && perceptual ? INTENT_PERCEPTUAL : INTENT_RELATIVE_COLORIMETRIC;
}

} // namespace

PixelTransform::PixelTransform(void* transform, std::unique_ptr<MatrixShaper> fast)
    : transform_(transform)
    , fast_(std::move(fast))
{
}

PixelTransform::~PixelTransform()
{
    cmsDeleteTransform(transform_);
}

void PixelTransform::convert(const std::uint8_t* in, std::uint8_t* out, int pixels) const
{
    if (fast_)
        fast_->convert(in, out, pixels);
    else
        cmsDoTransform(transform_, in, out, cmsUInt32Number(pixels));
}

struct OutputProfile::Cache {
    std::mutex mutex;
    // (intent, proof, gamut warning, warning colour) → transform
    std::map<std::tuple<int, bool, bool, std::uint32_t>, std::shared_ptr<const PixelTransform>> transforms;
};

std::shared_ptr<const OutputProfile> OutputProfile::adobeRgb()
{
    // A function-local static is initialised once even when several threads arrive together, so
    // callers share one profile.
    static const std::shared_ptr<const OutputProfile> made = [] {
        const cmsCIExyY white{0.3127, 0.3290, 1.0};
        const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
        // 563/256 is 2.19921875. One curve serves all three channels, and the profile keeps its
        // own copy, so the curve can be freed right after.
        cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
        cmsToneCurve* curves[3] = {gamma, gamma, gamma};
        cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
        cmsFreeToneCurve(gamma);
        cmsMLU* description = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(description, "en", "US", "Adobe RGB (1998)");
        cmsWriteTag(profile, cmsSigProfileDescriptionTag, description);
        cmsMLUfree(description);
        cmsMLU* copyright = cmsMLUalloc(nullptr, 1);
        cmsMLUsetASCII(copyright, "en", "US", "No copyright, use freely");
        cmsWriteTag(profile, cmsSigCopyrightTag, copyright);
        cmsMLUfree(copyright);
        cmsSetDeviceClass(profile, cmsSigDisplayClass);
        QByteArray bytes = savedBytes(profile);
        return std::shared_ptr<const OutputProfile>(new OutputProfile(profile, std::move(bytes)));
    }();
    return made;
}

std::shared_ptr<const OutputProfile> OutputProfile::fromBytes(const QByteArray& bytes, QString* problem)
{
    const auto fail = [problem](const char* why) {
        if (problem)
            *problem = QString::fromLatin1(why);
        return nullptr;
    };
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size()));
    if (!profile)
        return fail("it is not an ICC profile");
    // Holds the handle during the checks, so a failed one closes it; `release` then passes it to
    // the OutputProfile, whose destructor closes it.
    ProfileHandle owned(profile);
    if (cmsGetColorSpace(profile) != cmsSigRgbData)
        return fail("it is not an RGB profile");
    if (!cmsIsIntentSupported(profile, INTENT_RELATIVE_COLORIMETRIC, LCMS_USED_AS_OUTPUT))
        return fail("it cannot be used for output");
    return std::shared_ptr<const OutputProfile>(new OutputProfile(owned.release(), bytes));
}

OutputProfile::OutputProfile(void* profile, QByteArray bytes)
    : profile_(profile)
    , bytes_(std::move(bytes))
    , description_(descriptionOf(profile))
    , perceptual_(cmsIsCLUT(profile, INTENT_PERCEPTUAL, LCMS_USED_AS_OUTPUT))
    , cache_(std::make_unique<Cache>())
{
}

OutputProfile::~OutputProfile()
{
    cmsCloseProfile(profile_);
}

std::shared_ptr<const PixelTransform> OutputProfile::fromSrgb(RenderingIntent intent) const
{
    // The intent is resolved before it becomes a key, so Perceptual on a profile without a
    // perceptual table shares the relative colorimetric entry.
    const int lcms = int(lcmsIntent(intent, perceptual_));
    const std::lock_guard lock(cache_->mutex);
    auto& slot = cache_->transforms[{lcms, false, false, 0}];
    // When creation fails the slot stays empty in the map: the caller gets null and the next call
    // tries again.
    if (!slot) {
        const ProfileHandle srgb(cmsCreate_sRGBProfile());
        // COPY_ALPHA carries the fourth byte across, which Little CMS otherwise leaves unwritten
        // in the output.
        void* transform = cmsCreateTransform(srgb.get(), TYPE_BGRA_8, profile_, TYPE_BGRA_8, cmsUInt32Number(lcms),
                                             cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE | cmsFLAGS_COPY_ALPHA);
        // QImage's 32-bit pixels hold blue, green, red, then the fourth byte.
        std::unique_ptr<MatrixShaper> fast =
            lcms == INTENT_RELATIVE_COLORIMETRIC ? MatrixShaper::between(srgb.get(), profile_, {2, 1, 0}) : nullptr;
        if (transform)
            slot = std::make_shared<const PixelTransform>(transform, std::move(fast));
    }
    return slot;
}

std::shared_ptr<const PixelTransform> OutputProfile::proof(RenderingIntent intent, bool gamutWarning,
                                                           std::uint32_t warningColour) const
{
    const int lcms = int(lcmsIntent(intent, perceptual_));
    const std::lock_guard lock(cache_->mutex);
    // Without a warning the colour has no effect, so it is keyed as 0 and calls that differ only
    // in colour share one entry.
    auto& slot = cache_->transforms[{lcms, true, gamutWarning, gamutWarning ? warningColour : 0}];
    if (!slot) {
        if (gamutWarning) {
            cmsUInt16Number alarm[cmsMAXCHANNELS] = {};
            // Alarm values are 16-bit. Multiplying by 257 repeats the byte, so 0x80 becomes 0x8080
            // and 0xff becomes 0xffff, full scale.
            alarm[0] = cmsUInt16Number(((warningColour >> 16) & 0xff) * 257);
            alarm[1] = cmsUInt16Number(((warningColour >> 8) & 0xff) * 257);
            alarm[2] = cmsUInt16Number((warningColour & 0xff) * 257);
            cmsSetAlarmCodes(alarm);
        }
        const ProfileHandle srgb(cmsCreate_sRGBProfile());
        cmsUInt32Number flags = cmsFLAGS_SOFTPROOFING | cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_NOCACHE | cmsFLAGS_COPY_ALPHA;
        if (gamutWarning)
            flags |= cmsFLAGS_GAMUTCHECK;
        // The first intent takes sRGB into the print profile; the second, relative colorimetric
        // whatever was asked, brings the result back to sRGB.
        void* transform = cmsCreateProofingTransform(srgb.get(), TYPE_BGRA_8, srgb.get(), TYPE_BGRA_8, profile_,
                                                     cmsUInt32Number(lcms), INTENT_RELATIVE_COLORIMETRIC, flags);
        if (transform)
            slot = std::make_shared<const PixelTransform>(transform);
    }
    return slot;
}

} // namespace quillory::imaging
