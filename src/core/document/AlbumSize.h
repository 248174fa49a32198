#pragma once
// Album page sizes: the "WxH" text in inches, the preset families, units and the texts that
// show a size.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillory {

struct PageInches {
    double width = 10;
    double height = 10;
};

// Layout units: a page is 400 units wide and 400·H/W high (W × H the page in inches), a
// spread 800 wide. Margins, gaps, crop offsets and the corner radius are measured in them.
inline constexpr double kPageWidthUnits = 400;
inline double pageHeightUnits(PageInches page)
{
    return kPageWidthUnits * page.height / page.width;
}

enum class Orientation { Square, Landscape, Portrait };

struct OrientationCard {
    Orientation orientation;
    const char* key;   // "square", "landscape", "portrait"
    const char* label; // "Square", ...
    int iconWidth;
    int iconHeight;
};

// The format cards of the creation form, in display order.
const std::vector<OrientationCard>& orientationCards();

struct PresetOption {
    std::string value;      // AlbumSize in inches
    std::string dimensions; // in the family's own unit, e.g. "30x20"
};

struct ShownSize {
    std::string width;
    std::string height;
    std::string spreadWidth;
    std::string unit;
};

inline constexpr double kCentimetresPerInch = 2.54;

// Reads the leading decimal number of a text the way a script's parseFloat does (leading
// white space, sign, digits, point, exponent, "Infinity"); NaN when there is none.
double parseLeadingNumber(std::string_view text);

// Rounds the exact value of a double to `places` decimals, an exact half away from zero, and
// writes it in plain notation without trailing zeros ("25.4", "30").
std::string formatFixedTrimmed(double value, int places);

PageInches parseAlbumSize(std::string_view size);
PageInches parseAlbumSize(const std::optional<std::string>& size);
std::string formatMeasure(double value); // two decimals by the rule above

// "inch" or "metric"; dimensions as listed in the preset table.
std::string presetValue(std::string_view family, std::string_view dimensions);
std::vector<PresetOption> presetOptions(std::string_view family, Orientation orientation);
std::string defaultPreset(std::string_view family, Orientation orientation);

// Entered width and height in "in" or "cm" to an AlbumSize.
std::string customSize(double width, double height, std::string_view unit);

ShownSize sizeInUnit(std::string_view size, std::string_view unit);
// "12 × 8 in", with the spread option "30.48 × 20.32 cm (Spread: 60.96 × 20.32 cm)".
std::string formatAlbumSize(std::string_view size, std::string_view unit, bool withSpread);

// Default family from the stored preference (used when "inch" or "metric") or the user's
// region code ("US", "CA", "GB", "IE" give "inch").
std::string defaultFamily(const std::optional<std::string>& storedFamily, std::string_view region);
// Default unit from the stored preference (used when "in" or "cm") or the default family.
std::string defaultUnit(const std::optional<std::string>& storedUnit, std::string_view family);

// Rewrites an entered number when the unit of a custom size changes; empty stays empty.
std::string convertEnteredMeasure(std::string_view entered, std::string_view toUnit);

} // namespace quillory
