/*
 * Resolves how the title block is set by laying the cover's own choices over its type preset.
 * titleMetrics gives sizes and type, titleLines the texts to draw; both read the preset through
 * vibeOf, so they agree on capitals.
 */
#include "cover/TitleMetrics.h"

#include "cover/Vibe.h"

namespace quillory {

namespace {

// The pointer leads into `cover` and is valid only as long as that is. A font without a name
// counts as none.
const CustomFont* namedCustomFont(const CoverFields& cover)
{
    if (!cover.customFont || !*cover.customFont || (*cover.customFont)->name.empty())
        return nullptr;
    return &**cover.customFont;
}

} // namespace

TitleMetrics titleMetrics(const CoverFields& cover, double coverHeight)
{
    const Vibe& vibe = vibeOf(cover);
    TitleMetrics m;
    // A cover drawn 1000 high at scale 1 gets a title of 85 and secondary lines of 28.9.
    m.titleSize = 0.085 * coverHeight * cover.titleScaleOr();
    m.secondarySize = 0.34 * m.titleSize;
    m.fontFamily = std::string(vibe.css);
    m.families = splitFontFamilies(vibe.css);
    if (const CustomFont* font = namedCustomFont(cover)) {
        // The text and the list must both start with the own font, as they describe the same
        // families.
        m.fontFamily = "'" + font->name + "', " + m.fontFamily;
        m.families.insert(m.families.begin(), font->name);
    }
    // Both optional layers are tested, since a weight can be present yet empty after a theme was
    // applied.
    m.weight = cover.fontWeight && *cover.fontWeight ? **cover.fontWeight : vibe.weight;
    m.italic = cover.fontItalic.value_or(false);
    const bool ownColour = cover.textColor && *cover.textColor && !(*cover.textColor)->empty();
    m.colour = ownColour ? **cover.textColor : std::string(vibe.color);
    m.letterSpacing = vibe.spacing;
    m.upper = vibe.upper;
    return m;
}

std::vector<TitleLine> titleLines(const CoverFields& cover)
{
    const bool upper = vibeOf(cover).upper;
    std::vector<TitleLine> lines;
    const auto add = [&](TitleLineKind kind, const std::optional<std::string>& text, bool capitals) {
        if (text && !text->empty())
            lines.push_back({kind, *text, capitals});
    };
    add(TitleLineKind::Title, cover.title, upper);
    add(TitleLineKind::EventName, cover.eventName, upper);
    add(TitleLineKind::Date, cover.date, false);
    return lines;
}

} // namespace quillory
