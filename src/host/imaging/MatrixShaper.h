#pragma once
// A fast conversion of 8-bit pixels between two matrix-and-curves RGB profiles (sRGB, Adobe
// RGB, Display P3 and the profiles cameras write): each channel through its tone curve into
// linear light, the two profiles' colorant matrices joined into one 3 × 3 matrix, then back
// through the destination's inverse curves, from tables. For such profiles this is what Little
// CMS computes (relative colorimetric; their black points are both zero, so black-point
// compensation changes nothing), at a fraction of its cost per pixel; colours outside the
// destination's gamut are clipped.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace quillory::imaging {

class MatrixShaper {
public:
    // Where red, green and blue sit in each 4-byte pixel; the fourth byte is copied.
    struct Order {
        int red = 0;
        int green = 1;
        int blue = 2;
    };

    // The conversion from `from` to `to` (cmsHPROFILE both); none when either is not an RGB
    // matrix-and-curves profile.
    static std::unique_ptr<MatrixShaper> between(void* from, void* to, Order order);

    void convert(const std::uint8_t* in, std::uint8_t* out, int pixels) const;

private:
#if defined(__x86_64__)
    int convertEights(const std::uint8_t* in, std::uint8_t* out, int pixels) const;
#endif

    // Steps of linear light in the inverse curves' tables: fine enough that the darkest
    // non-black level of an 8-bit sRGB or gamma-2.2 picture lands on a step of its own.
    static constexpr int kLinearSteps = 65535;

    Order order_;
    std::array<std::array<float, 256>, 3> toLinear_{};
    std::array<float, 9> matrix_{};
    std::array<std::vector<std::uint8_t>, 3> fromLinear_;
};

} // namespace quillory::imaging
