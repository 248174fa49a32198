#pragma once
// The words of a call read as the tool always read them through QString (files/SystemPath.h
// holds bytes that are not UTF-8 as escapes), for code that reads them as bytes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillory::cli {

// True when every byte belongs to a valid UTF-8 sequence.
bool isValidUtf8(std::string_view word);

// The word as a message spells it: bytes that are not valid UTF-8 as '?'.
std::string wordText(std::string_view word);

// The word without the white space QString::trimmed removes at either end (ASCII white space
// and the Unicode separators).
std::string_view trimmedWord(std::string_view word);

// The parts between `separator`s, empty ones included.
std::vector<std::string_view> splitWord(std::string_view word, char separator);

// The number QString::toDouble reads: optionally signed decimal digits with an optional
// point and exponent; infinities and NaN come through for the caller to refuse. None for
// anything else, and for values that overflow or underflow to zero.
std::optional<double> decimalNumber(std::string_view word);

// The number QString::toInt reads: optionally signed decimal digits within int's range.
std::optional<int> wholeNumber(std::string_view word);

} // namespace quillory::cli
