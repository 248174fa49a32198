#pragma once
// The ten title type presets of the cover ("Cover Font" in the properties panel). A cover's
// `vibe` is an index into this table.

#include "document/Album.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace quillory {

struct Vibe {
    std::string_view name;
    std::string_view css; // font-family list, ending in a generic family
    int weight;
    double spacing;         // letter spacing in points
    bool upper;             // title and event name in capitals
    std::string_view color; // default text colour
};

inline constexpr std::size_t kVibeCount = 10;

const std::array<Vibe, kVibeCount>& vibes();

// The cover's preset; an index without an entry (or none) means entry 0.
const Vibe& vibeOf(const CoverFields& cover);

// The families of a CSS font-family list in order, quotes removed and trimmed; empty
// entries are left out. "'Tenor Sans', sans-serif" gives "Tenor Sans", "sans-serif".
std::vector<std::string> splitFontFamilies(std::string_view css);

// The preset's own typeface: the first family of its list ("Cormorant Garamond").
std::string primaryFamily(const Vibe& vibe);

} // namespace quillory
