/*
 * Holds the table of cover themes and computes the settings and spreads that result from applying
 * or clearing one. Settings and spreads come from separate functions, so a caller needs both for a
 * complete change. The spread functions share restyled, which sends covers through a callback and
 * gives the other spreads a page background.
 */
#include "cover/CoverTheme.h"

#include "cover/NewCover.h"

#include <functional>
#include <memory>

namespace quillory {

namespace {

constexpr const char* kWhite = "#ffffff";

// Every spread rebuilt: covers by `cover`, the others with both pages in `background`.
SpreadList restyled(const SpreadList& spreads, const std::function<void(CoverFields&)>& cover, const std::string& background)
{
    std::vector<SpreadRef> items;
    items.reserve(spreads.size());
    for (const SpreadRef& spread : spreads) {
        // Each spread is copied before it is changed, so the list passed in, and whoever else
        // holds its spreads, keeps the old values. The entries must not be null.
        auto changed = std::make_shared<Spread>(*spread);
        if (changed->isCover()) {
            cover(changed->cover);
        } else {
            changed->bgLeft = background;
            changed->bgRight = background;
        }
        items.push_back(std::move(changed));
    }
    return SpreadList(std::move(items));
}

} // namespace

const std::array<CoverTheme, kCoverThemeCount>& coverThemes()
{
    // Built once and kept until the program ends, so the pointers findCoverTheme gives out stay
    // valid. The values are matched to the fields of CoverTheme by position, and most are texts:
    // two swapped colours would still compile.
    static const std::array<CoverTheme, kCoverThemeCount> table = {{
        {"Timeless", "linear-gradient(160deg,#efe7db,#c9a96e)", "color", "#c2a679", "color", "#8a6a3e", "#ffffff", 4, 0.06,
         "#f5efe3"},
        {"Editorial", "linear-gradient(160deg,#2a2520,#5a4f44)", "color", "#1f1b17", "color", "#34302a", "#f0ece2", 5, 0.12,
         "#e8e3da"},
        {"Romance", "linear-gradient(160deg,#e5c3b7,#a87c70)", "color", "#b98979", "color", "#7a564c", "#ffffff", 8, 0.05,
         "#f7e9e3"},
        {"Fine Art", "linear-gradient(160deg,#cfd6cf,#7d8b7d)", "color", "#8a9a89", "color", "#3f4a40", "#f3ede3", 2, 0.05,
         "#eef1ee"},
    }};
    return table;
}

const CoverTheme* findCoverTheme(std::string_view name)
{
    // The name must match exactly, upper and lower case included; "timeless" finds nothing.
    for (const CoverTheme& theme : coverThemes())
        if (theme.name == name)
            return &theme;
    return nullptr;
}

AlbumSettings settingsWithCoverTheme(const AlbumSettings& settings, const CoverTheme& theme)
{
    AlbumSettings changed = settings;
    changed.spreadBg = std::string(theme.spreadBg);
    changed.activeVibe = std::optional<std::string>(std::string(theme.name));
    return changed;
}

SpreadList spreadsWithCoverTheme(const SpreadList& spreads, const CoverTheme& theme)
{
    return restyled(
        spreads,
        [&theme](CoverFields& cover) {
            cover.backMode = std::string(theme.backMode);
            cover.backColor = std::string(theme.backColor);
            cover.spineMode = std::string(theme.spineMode);
            cover.spineColor = std::string(theme.spineColor);
            cover.textColor = std::optional<std::string>(std::string(theme.textColor));
            cover.vibe = theme.vibe;
            cover.grain = theme.grain;
            // These fields are optionals within optionals: the outer one is set here and the inner
            // one is empty. titleMetrics reads that as no own font or weight and falls back to the
            // preset chosen by `vibe`.
            cover.customFont = std::optional<CustomFont>();
            cover.fontWeight = std::optional<double>();
            cover.fontItalic = false;
        },
        std::string(theme.spreadBg));
}

AlbumSettings settingsWithoutCoverTheme(const AlbumSettings& settings)
{
    AlbumSettings changed = settings;
    changed.spreadBg = kWhite;
    changed.activeVibe = std::optional<std::string>();
    return changed;
}

SpreadList spreadsWithoutCoverTheme(const SpreadList& spreads)
{
    // Clearing does not bring back the colours a cover had before its theme; it sets fixed neutral
    // ones. `vibe`, the own font, weight and italic are not touched, so type chosen by a theme
    // remains.
    return restyled(
        spreads,
        [](CoverFields& cover) {
            cover.setBackMode(BackMode::Photo);
            cover.backColor = kNeutralCoverColour;
            cover.setSpineMode(SpineMode::Front);
            cover.spineColor = kNeutralCoverColour;
            cover.grain = 0;
            // With no colour of its own the title takes the preset's colour in titleMetrics.
            cover.textColor = std::optional<std::string>();
        },
        kWhite);
}

} // namespace quillory
