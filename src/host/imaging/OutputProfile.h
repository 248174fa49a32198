#pragma once
// The colour space an album is printed in, when it is not sRGB: Adobe RGB (1998), made here,
// or a lab's ICC profile. Sheets are drawn in sRGB and their rows converted on the way to the
// encoder (relative colorimetric with black-point compensation, or perceptual where the
// profile has a table for it); the same profile shows the print on the screen (soft proof),
// with out-of-gamut colours marked on request. Conversions are made once per profile, intent
// and purpose and may be used from several threads at once.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace quillory::imaging {

enum class RenderingIntent { RelativeColorimetric, Perceptual };

// A conversion of 32-bit pixels as QImage's RGB32 holds them (alpha byte kept).
class MatrixShaper;

class PixelTransform {
public:
    // `fast`, when given, converts in place of the transform (both matrix profiles).
    explicit PixelTransform(void* transform, std::unique_ptr<MatrixShaper> fast = nullptr);
    ~PixelTransform();
    PixelTransform(const PixelTransform&) = delete;
    PixelTransform& operator=(const PixelTransform&) = delete;

    void convert(const std::uint8_t* in, std::uint8_t* out, int pixels) const;

private:
    void* transform_; // cmsHTRANSFORM
    std::unique_ptr<MatrixShaper> fast_;
};

class OutputProfile {
public:
    // Adobe RGB (1998): its primaries, D65 white and 563/256 gamma.
    static std::shared_ptr<const OutputProfile> adobeRgb();
    // A lab's profile; null with `problem` set when it is not an RGB output profile Little CMS
    // can use.
    static std::shared_ptr<const OutputProfile> fromBytes(const QByteArray& bytes, QString* problem = nullptr);

    ~OutputProfile();
    OutputProfile(const OutputProfile&) = delete;
    OutputProfile& operator=(const OutputProfile&) = delete;

    // The profile as written into the output files.
    const QByteArray& bytes() const { return bytes_; }
    // Its description ("Adobe RGB (1998)", or what the lab's profile calls itself).
    const QString& description() const { return description_; }
    // Whether the profile has a perceptual table for output (lab profiles made from
    // measurements; matrix profiles such as Adobe RGB do not).
    bool hasPerceptual() const { return perceptual_; }

    // sRGB pixels to this space. Perceptual falls back to relative colorimetric where the
    // profile has no table for it.
    std::shared_ptr<const PixelTransform> fromSrgb(RenderingIntent intent) const;
    // sRGB pixels as they will look printed in this space, back in sRGB for the screen; with
    // `gamutWarning`, colours the space cannot hold turn `warningColour` (0xRRGGBB).
    std::shared_ptr<const PixelTransform> proof(RenderingIntent intent, bool gamutWarning,
                                                std::uint32_t warningColour = 0x808080) const;

private:
    OutputProfile(void* profile, QByteArray bytes);
    void* profile_; // cmsHPROFILE
    QByteArray bytes_;
    QString description_;
    bool perceptual_ = false;
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

} // namespace quillory::imaging
