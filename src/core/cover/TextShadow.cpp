/*
 * Turns the cover's shadow fields into a colour text and lengths. Blur and offsets are stored as
 * fractions of the title size, so the shadow grows with the title in whatever unit the caller
 * draws.
 */
#include "cover/TextShadow.h"

#include "cover/CssText.h"
#include "document/RandomIds.h"

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Marks a character that is no hex digit; the validity test below relies on it being negative.
    return -1;
}

} // namespace

std::string colourWithOpacity(std::string_view hex, double opacity)
{
    // A non-number opacity draws nothing, as an opacity of 0 does.
    const double alpha = std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
    const std::string alphaText = shortestDecimal(alpha);
    std::string_view digits = trimWhiteSpace(hex);
    if (!digits.empty() && digits.front() == '#')
        digits.remove_prefix(1);
    // Exactly six digits are required, so `channel` can read its pairs without a bounds check. A
    // short form such as "#fff" fails and gives black.
    const bool valid = digits.size() == 6 && std::all_of(digits.begin(), digits.end(), [](char c) { return hexDigit(c) >= 0; });
    if (!valid)
        return "rgba(0,0,0," + alphaText + ")";
    // Two digits make one channel: "4f" is 4 * 16 + 15 = 79.
    const auto channel = [&](std::size_t i) { return std::to_string(hexDigit(digits[i]) * 16 + hexDigit(digits[i + 1])); };
    return "rgba(" + channel(0) + ", " + channel(2) + ", " + channel(4) + ", " + alphaText + ")";
}

std::optional<TextShadow> textShadow(const CoverFields& cover, double titleSize)
{
    if (!cover.shadowOn())
        return std::nullopt;
    TextShadow shadow;
    shadow.color = colourWithOpacity(cover.shadowColorOr(), cover.shadowOpacityOr());
    // A blur of 0.1 under a title of size 50 gives 5.
    shadow.blur = cover.shadowBlurOr() * titleSize;
    shadow.offsetX = cover.shadowX.value_or(0.0) * titleSize;
    shadow.offsetY = cover.shadowY.value_or(0.0) * titleSize;
    return shadow;
}

} // namespace quillory
