/*
 * Reads the words of a call as bytes with the outcomes QString would give. The text functions
 * first cut a word into units, one per code point or per invalid byte, and then judge or trim
 * whole units, so a multi-byte character is not split. The number readers hand the digits to
 * from_chars and refuse a word it does not consume to the end. Views returned here point into the
 * caller's bytes, which must outlive them.
 */
#include "WordText.h"

#include <charconv>
#include <system_error>

namespace quillory::cli {

namespace {

// One code point of a word, or a byte that starts no valid UTF-8 sequence.
struct Unit {
    size_t at;
    size_t length;
    char32_t code; // 0xFFFFFFFF for an invalid byte
};

constexpr char32_t Invalid = 0xFFFFFFFF;

// The sequence at `at`, as pathFromSystem tells valid UTF-8 from escaped bytes.
Unit unitAt(std::string_view word, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(word[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return {at, 1, lead};
    size_t length;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
    } else {
        return {at, 1, Invalid};
    }
    // A sequence cut off by the end of the word makes just its lead byte invalid; the bytes after
    // it are then judged on their own.
    if (word.size() - at < length)
        return {at, 1, Invalid};
    // Keeps the payload bits of the lead byte: for length 2 the mask is 0xFF >> 3 = 0x1F. The
    // bytes C3 A9 give 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    char32_t code = lead & (0xFF >> (length + 1));
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {at, 1, Invalid};
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {at, 1, Invalid};
    return {at, length, code};
}

std::vector<Unit> unitsOf(std::string_view word)
{
    std::vector<Unit> units;
    // The step runs after the push, so back() exists, and a length of at least 1 ends the loop.
    for (size_t at = 0; at < word.size(); at += units.back().length)
        units.push_back(unitAt(word, at));
    return units;
}

// QChar::isSpace: ASCII white space, NEL, no-break space and the Unicode separators.
bool isSpace(char32_t code)
{
    if (code < 0x80)
        return code == 0x20 || (code >= 0x09 && code <= 0x0D);
    switch (code) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return code >= 0x2000 && code <= 0x200A;
    }
}

} // namespace

bool isValidUtf8(std::string_view word)
{
    for (const Unit& unit : unitsOf(word))
        if (unit.code == Invalid)
            return false;
    return true;
}

std::string wordText(std::string_view word)
{
    std::string text;
    text.reserve(word.size());
    for (const Unit& unit : unitsOf(word)) {
        if (unit.code == Invalid)
            text += '?';
        else
            text += word.substr(unit.at, unit.length);
    }
    return text;
}

std::string_view trimmedWord(std::string_view word)
{
    const std::vector<Unit> units = unitsOf(word);
    size_t first = 0, last = units.size();
    while (first < last && isSpace(units[first].code))
        ++first;
    while (last > first && isSpace(units[last - 1].code))
        --last;
    // Empty or all white space: units[last - 1] below would have no unit to name, so an empty view
    // is returned first.
    if (first == last)
        return word.substr(0, 0);
    return word.substr(units[first].at, units[last - 1].at + units[last - 1].length - units[first].at);
}

std::vector<std::string_view> splitWord(std::string_view word, char separator)
{
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (size_t at = word.find(separator); at != std::string_view::npos; at = word.find(separator, from)) {
        parts.push_back(word.substr(from, at - from));
        from = at + 1;
    }
    // The rest after the last separator is pushed even when empty, so "a," gives "a" and "", and
    // an empty word gives one empty part.
    parts.push_back(word.substr(from));
    return parts;
}

std::optional<double> decimalNumber(std::string_view word)
{
    // A plus sign is taken once, before the digits; from_chars takes the minus sign itself.
    if (word.starts_with('+')) {
        word.remove_prefix(1);
        if (word.starts_with('+') || word.starts_with('-'))
            return std::nullopt;
    }
    double value = 0;
    const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Stopping early counts as failure: "12px" ends at the p and is refused.
    if (failure != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

std::optional<int> wholeNumber(std::string_view word)
{
    // from_chars takes no plus sign, so it is removed here; a digit must follow, or "+-5" would
    // pass as -5.
    if (word.starts_with('+')) {
        word.remove_prefix(1);
        if (word.empty() || word.front() < '0' || word.front() > '9')
            return std::nullopt;
    }
    int value = 0;
    const auto [end, failure] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (failure != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

} // namespace quillory::cli
