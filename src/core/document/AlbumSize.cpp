/*
 * Reads, converts and writes album sizes, whose common form is a "WxH" text in inches. Presets and
 * custom entries are turned into that form, with centimetres divided by 2.54 on the way in and
 * multiplied again only for display. Reading goes through one splitter and one tolerant number
 * parser, and computed numbers are written by one exact decimal formatter. Page geometry falls
 * back to 10 by 10 inches for unusable text, while the display functions show an unreadable side
 * as 0.
 */
#include "document/AlbumSize.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace quillory {

namespace {

// The dimensions are in the family's own unit, so metric rows hold centimetres and need conversion
// before they are used as an album size.
struct PresetRow {
    const char* family;
    Orientation orientation;
    std::vector<const char*> dimensions;
    const char* defaultDimensions;
};

const std::vector<PresetRow>& presetTable()
{
    static const std::vector<PresetRow> rows = {
        {"inch", Orientation::Square, {"6x6", "8x8", "10x10", "12x12"}, "10x10"},
        {"inch", Orientation::Landscape, {"8x6", "10x8", "12x8", "14x11", "18x12"}, "12x8"},
        {"inch", Orientation::Portrait, {"6x8", "8x10", "9x12", "11x14", "12x18"}, "9x12"},
        {"metric", Orientation::Square, {"15x15", "20x20", "25x25", "30x30"}, "25x25"},
        {"metric", Orientation::Landscape, {"20x15", "30x20", "35x25", "40x30", "45x30"}, "30x20"},
        {"metric", Orientation::Portrait, {"15x20", "20x30", "25x35", "30x40", "30x45", "40x50"}, "20x30"},
    };
    return rows;
}

const PresetRow* findRow(std::string_view family, Orientation orientation)
{
    for (const auto& row : presetTable())
        if (family == row.family && row.orientation == orientation)
            return &row;
    return nullptr;
}

// The result has at least one part, even for empty text, so callers may read the first part
// unchecked but must test for a second. The parts are views into the given text and must not
// outlive it.
std::vector<std::string_view> splitAtX(std::string_view text)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find('x', start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool isJsWhiteSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

const std::vector<OrientationCard>& orientationCards()
{
    static const std::vector<OrientationCard> cards = {
        {Orientation::Square, "square", "Square", 46, 46},
        {Orientation::Landscape, "landscape", "Landscape", 58, 42},
        {Orientation::Portrait, "portrait", "Portrait", 40, 52},
    };
    return cards;
}

// Scans by hand to find where the number ends, then gives just that slice to strtod. Trailing text
// is ignored, so "12in" reads as 12.
double parseLeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isJsWhiteSpace(static_cast<unsigned char>(text[i])))
        ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (text.substr(i).starts_with("Infinity")) {
        // The match proves there is a character at the start position, so this index is valid.
        const bool negative = text[start] == '-';
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    }
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." are numbers while
    // "." and "-" are not.
    if (digits == 0)
        return std::numeric_limits<double>::quiet_NaN();
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        std::size_t expDigits = 0;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            ++j;
            ++expDigits;
        }
        // An exponent counts only when digits follow it; "5e" and "5e+" both read as 5.
        if (expDigits > 0)
            end = j;
    }
    // strtod needs terminated text, which a view does not promise. It also accepts hexadecimal,
    // which the scan above rules out: "0x10" arrives here as "0".
    std::string number(text.substr(start, end - start));
    return std::strtod(number.c_str(), nullptr);
}

// Works on decimal text rather than multiplying by a power of ten, which could itself round and
// shift a value across a half. The number of places must lie between 0 and 1073, so that a digit
// after the last kept one exists.
std::string formatFixedTrimmed(double value, int places)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // The exact decimal expansion of a double has at most 1074 fractional digits, so this
    // text is exact and the digit after the last kept place decides the rounding: a digit of
    // 5 or more rounds the magnitude up (an exact half goes away from zero).
    const bool negative = std::signbit(value);
    static thread_local char buffer[1400]; // 309 integer digits, the point, 1074 decimals
    const int length = std::snprintf(buffer, sizeof buffer, "%.1074f", std::fabs(value));
    const std::string exact(buffer, static_cast<std::size_t>(length));

    const std::size_t point = exact.find('.');
    // Joining the integer and the kept decimals without the point lets a carry run straight
    // through: 9.996 at two places becomes "999", then "1000", and ends as "10".
    std::string digits = exact.substr(0, point) + exact.substr(point + 1, static_cast<std::size_t>(places));
    const bool roundUp = exact[point + 1 + static_cast<std::size_t>(places)] >= '5';
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
            // The carry has passed the first digit, so all were nines and the number grows by one
            // digit.
            if (i == 0)
                digits.insert(digits.begin(), '1');
        }
    }
    // Cut from the right, because a carry may have made the integer part longer.
    std::string integerPart = digits.substr(0, digits.size() - static_cast<std::size_t>(places));
    std::string fraction = digits.substr(digits.size() - static_cast<std::size_t>(places));
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    const std::size_t firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);

    std::string text = integerPart;
    if (!fraction.empty())
        text += "." + fraction;
    // A negative value that rounds to zero loses its sign: -0.001 at two places gives "0".
    if (negative && text != "0")
        text.insert(text.begin(), '-');
    return text;
}

PageInches parseAlbumSize(std::string_view size)
{
    const auto parts = splitAtX(size);
    const double width = parseLeadingNumber(parts[0]);
    const double height = parts.size() > 1 ? parseLeadingNumber(parts[1]) : std::numeric_limits<double>::quiet_NaN();
    // NaN fails both comparisons, so a missing or unreadable side is handled like a zero or
    // negative one. Both sides are then replaced, never just one.
    if (width > 0 && height > 0)
        return {width, height};
    return {10, 10};
}

PageInches parseAlbumSize(const std::optional<std::string>& size)
{
    return size ? parseAlbumSize(std::string_view(*size)) : PageInches{};
}

std::string formatMeasure(double value)
{
    return formatFixedTrimmed(value, 2);
}

// Inch dimensions already are an album size and pass through; metric "30x20" becomes
// "11.811024x7.874016".
std::string presetValue(std::string_view family, std::string_view dimensions)
{
    if (family != "metric")
        return std::string(dimensions);
    const auto parts = splitAtX(dimensions);
    const double width = parseLeadingNumber(parts[0]);
    const double height = parts.size() > 1 ? parseLeadingNumber(parts[1]) : 0.0;
    return customSize(width, height, "cm");
}

std::vector<PresetOption> presetOptions(std::string_view family, Orientation orientation)
{
    std::vector<PresetOption> options;
    if (const PresetRow* row = findRow(family, orientation))
        for (const char* dimensions : row->dimensions)
            options.push_back({presetValue(family, dimensions), dimensions});
    // An unknown family gives an empty list.
    return options;
}

std::string defaultPreset(std::string_view family, Orientation orientation)
{
    const PresetRow* row = findRow(family, orientation);
    if (!row)
        row = findRow("inch", orientation);
    // Uses the family of the row found, not the one asked for, so the conversion matches the row's
    // unit after a fallback.
    return presetValue(row->family, row->defaultDimensions);
}

// Six decimals are enough for a centimetre entry to survive the trip: 30 is stored as 11.811024,
// which shows as "30" again at two decimals. A unit other than "cm" is taken as inches.
std::string customSize(double width, double height, std::string_view unit)
{
    const double factor = unit == "cm" ? kCentimetresPerInch : 1.0;
    const auto inches = [&](double value) { return unit == "cm" ? value / factor : value; };
    return formatFixedTrimmed(inches(width), 6) + "x" + formatFixedTrimmed(inches(height), 6);
}

ShownSize sizeInUnit(std::string_view size, std::string_view unit)
{
    const auto parts = splitAtX(size);
    const auto part = [&](std::size_t i) {
        if (i >= parts.size())
            return 0.0;
        const double value = parseLeadingNumber(parts[i]);
        return std::isnan(value) ? 0.0 : value;
    };
    const double factor = unit == "cm" ? kCentimetresPerInch : 1.0;
    const double width = part(0);
    const double height = part(1);
    // The spread width is doubled before rounding, not after: a 5.125 inch page shows "5.13", its
    // spread "10.25" and not "10.26".
    return {formatMeasure(width * factor), formatMeasure(height * factor), formatMeasure(2 * width * factor), std::string(unit)};
}

std::string formatAlbumSize(std::string_view size, std::string_view unit, bool withSpread)
{
    static const std::string times = " \u00d7 ";
    const ShownSize shown = sizeInUnit(size, unit);
    std::string text = shown.width + times + shown.height + " " + shown.unit;
    if (withSpread)
        text += " (Spread: " + shown.spreadWidth + times + shown.height + " " + shown.unit + ")";
    return text;
}

std::string defaultFamily(const std::optional<std::string>& storedFamily, std::string_view region)
{
    if (storedFamily && (*storedFamily == "inch" || *storedFamily == "metric"))
        return *storedFamily;
    // The comparison is exact, so a lower-case or empty region gives "metric".
    return region == "US" || region == "CA" || region == "GB" || region == "IE" ? "inch" : "metric";
}

std::string defaultUnit(const std::optional<std::string>& storedUnit, std::string_view family)
{
    if (storedUnit && (*storedUnit == "in" || *storedUnit == "cm"))
        return *storedUnit;
    return family == "metric" ? "cm" : "in";
}

// The entered number is taken to be in the unit being left: "12" to "cm" gives "30.48", and "30"
// to "in" gives "11.81". Text without a leading number is returned untouched, so the user's typing
// is not lost.
std::string convertEnteredMeasure(std::string_view entered, std::string_view toUnit)
{
    if (entered.empty())
        return {};
    const double value = parseLeadingNumber(entered);
    if (std::isnan(value))
        return std::string(entered);
    return formatMeasure(toUnit == "cm" ? value * kCentimetresPerInch : value / kCentimetresPerInch);
}

} // namespace quillory
