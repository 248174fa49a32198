#pragma once
// Converts 8-bit pixels from a photo's own ICC profile to sRGB (Little CMS 2, relative
// colorimetric with black-point compensation), so that a photo made in Adobe RGB or Display
// P3 shows and prints with its own colours. A conversion is made once per profile and layout
// and shared; converting rows from several threads at once is safe.

#include "imaging/MatrixShaper.h"
#include "imaging/PixelBuffer.h"
#include "imaging/RowSink.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <cstdint>
#include <memory>
#include <vector>

namespace quillory::imaging {

// Profiles ignored and why.
Q_DECLARE_LOGGING_CATEGORY(lcColour)

class SrgbConversion {
public:
    // The conversion for RGB pixels of `layout` (Rgbx or Rgba; the fourth byte is kept) from
    // `profile`. Null when there is nothing to convert: no profile, a grey layout, a profile
    // that is not RGB or that describes sRGB itself, or one that cannot be read (logged once
    // with `source` naming the photo).
    static std::shared_ptr<const SrgbConversion> forProfile(const QByteArray& profile, PixelLayout layout,
                                                            const QByteArray& source = {});
    // The same for QImage's 32-bit pixels without alpha (blue, green, red, then a byte kept).
    static std::shared_ptr<const SrgbConversion> forQtPixels(const QByteArray& profile, const QByteArray& source = {});

    ~SrgbConversion();
    SrgbConversion(const SrgbConversion&) = delete;
    SrgbConversion& operator=(const SrgbConversion&) = delete;

    // `pixels` pixels from `in` to `out` (which may be `in`).
    void convert(const std::uint8_t* in, std::uint8_t* out, int pixels) const;

private:
    static std::shared_ptr<const SrgbConversion> make(const QByteArray& profile, PixelLayout layout, bool qtOrder,
                                                      const QByteArray& source);
    explicit SrgbConversion(void* transform, std::unique_ptr<MatrixShaper> fast = nullptr);
    void* transform_;                    // cmsHTRANSFORM
    std::unique_ptr<MatrixShaper> fast_; // used instead of the transform when both are matrix profiles
};

// A stage that hands rows on converted to sRGB.
class SrgbRowConverter final : public RowSink {
public:
    SrgbRowConverter(std::shared_ptr<const SrgbConversion> conversion, int width, PixelLayout layout, RowSink& next);
    void takeRow(const std::uint8_t* row) override;

private:
    std::shared_ptr<const SrgbConversion> conversion_;
    int width_;
    std::vector<std::uint8_t> row_;
    RowSink& next_;
};

// `next`, or, when `conversion` is set, a converter in front of it kept in `holder`: the stage
// that resized rows of `width` pixels go to.
RowSink& inSrgb(std::shared_ptr<const SrgbConversion> conversion, int width, PixelLayout layout, RowSink& next,
                std::unique_ptr<SrgbRowConverter>& holder);

} // namespace quillory::imaging
