/*
 * Keeps the fixed table of cover title presets and resolves a cover's stored index to one of its
 * rows. A small quote-aware scanner cuts a preset's font-family list into bare names, and the
 * first of them serves as the preset's own typeface.
 */
#include "cover/Vibe.h"

#include "cover/CssText.h"

namespace quillory {

const std::array<Vibe, kVibeCount>& vibes()
{
    // Covers store the row number, so reordering rows changes the look of saved albums.
    static const std::array<Vibe, kVibeCount> table = {{
        {"Fraunces", "'Fraunces', serif", 600, 0.5, false, "#ffffff"},
        {"Marcellus", "'Marcellus', serif", 400, 2, true, "#f6f1e9"},
        {"Cormorant", "'Cormorant Garamond', serif", 600, 1, false, "#ffffff"},
        {"Bodoni", "'Bodoni Moda', serif", 600, 1, false, "#ffffff"},
        {"Italiana", "'Italiana', serif", 400, 3, true, "#f3ede3"},
        {"Tenor", "'Tenor Sans', sans-serif", 400, 3, true, "#ffffff"},
        {"Jost", "'Jost', sans-serif", 300, 4, true, "#ffffff"},
        {"Cinzel", "'Cinzel', serif", 600, 2, true, "#f5efe6"},
        {"Parisienne", "'Parisienne', cursive", 400, 0, false, "#ffffff"},
        {"DM Sans", "'DM Sans', sans-serif", 500, 1, false, "#ffffff"},
    }};
    return table;
}

const Vibe& vibeOf(const CoverFields& cover)
{
    return vibes()[static_cast<std::size_t>(cover.vibeIndex(static_cast<int>(kVibeCount)))];
}

std::vector<std::string> splitFontFamilies(std::string_view css)
{
    std::vector<std::string> families;
    std::string current;
    char quote = 0;
    const auto finish = [&] {
        std::string_view name = trimWhiteSpace(current);
        // The length check keeps a lone quote character from counting as its own closing partner.
        if (name.size() >= 2 && (name.front() == '\'' || name.front() == '"') && name.back() == name.front())
            name = trimWhiteSpace(name.substr(1, name.size() - 2));
        if (!name.empty())
            families.emplace_back(name);
        current.clear();
    };
    for (const char c : css) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            // The quote stays in the text for the trimming step, and commas no longer split until
            // it closes: "'A, B', serif" gives "A, B" and "serif".
            quote = c;
        } else if (c == ',') {
            finish();
            continue;
        }
        current.push_back(c);
    }
    // The last family has no comma after it.
    finish();
    return families;
}

std::string primaryFamily(const Vibe& vibe)
{
    const auto families = splitFontFamilies(vibe.css);
    return families.empty() ? std::string() : families.front();
}

} // namespace quillory
