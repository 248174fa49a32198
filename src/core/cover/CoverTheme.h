#pragma once
// The one-tap colour themes of the cover ("Vibes" in the properties panel): each sets the
// cover's colours, grain and type preset and the page background of every other spread.
// Applying or clearing one changes the album settings (not undone) and the spreads (one
// undoable step); these functions give the new values, the session records them.

#include "document/Album.h"

#include <array>
#include <string_view>

namespace quillory {

struct CoverTheme {
    std::string_view name;
    std::string_view card; // CSS gradient of the theme's button
    // Merged into every cover.
    std::string_view backMode;
    std::string_view backColor;
    std::string_view spineMode;
    std::string_view spineColor;
    std::string_view textColor;
    int vibe;
    double grain;
    // Page background of every other spread.
    std::string_view spreadBg;
};

inline constexpr std::size_t kCoverThemeCount = 4;

const std::array<CoverTheme, kCoverThemeCount>& coverThemes();
// The theme of that name, or none.
const CoverTheme* findCoverTheme(std::string_view name);

// `spreadBg` and `activeVibe` of the theme.
AlbumSettings settingsWithCoverTheme(const AlbumSettings& settings, const CoverTheme& theme);
// Covers take the theme's fields and drop their own font, weight and italic; every other
// spread takes the theme's page background on both pages.
SpreadList spreadsWithCoverTheme(const SpreadList& spreads, const CoverTheme& theme);

// White spreads and no theme name.
AlbumSettings settingsWithoutCoverTheme(const AlbumSettings& settings);
// Covers get the neutral back and spine, no grain and the preset's text colour; every other
// spread white pages. Photos, logo, texts and the type preset stay.
SpreadList spreadsWithoutCoverTheme(const SpreadList& spreads);

} // namespace quillory
