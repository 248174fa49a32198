#pragma once
// Small helpers for the CSS texts the cover stores and shows (colours, font-family lists).

#include <string_view>

namespace quillory {

// The text without leading and trailing ASCII white space.
inline std::string_view trimWhiteSpace(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace quillory
