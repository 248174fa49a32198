/*
 * Applies a cover theme to a small album and clears it again. One function changes the settings
 * and another the list of spreads, and each returns a new value, so both have to be called for an
 * album to be themed as a whole. The tests follow which fields a theme sets, which it leaves
 * alone, and which of them clearing returns to the values of a new cover.
 */
#include "cover/CoverTheme.h"
#include "cover/NewCover.h"
#include "cover/TitleMetrics.h"

#include <gtest/gtest.h>

namespace quillory {
namespace {

// An album with a cover and one page. The cover gets a photo, a logo, an event name and type
// choices of its own, so that a test can tell what a theme overwrites from what it keeps.
struct ThemedAlbum {
    AlbumSettings settings;
    SpreadList spreads;
    PhotoRef photo = std::make_shared<PoolPhoto>();

    ThemedAlbum()
    {
        settings.name = "Holiday";
        settings.size = "10x10";
        auto cover = std::make_shared<Spread>(makeCover(settings));
        cover->cover.frontImage = photo;
        cover->cover.logo = photo;
        cover->cover.eventName = "Wedding";
        cover->cover.customFont = std::optional<CustomFont>(CustomFont{"Mine", "data:font/ttf;base64,AA"});
        cover->cover.fontWeight = std::optional<double>(900);
        cover->cover.fontItalic = true;
        auto spread = std::make_shared<Spread>();
        spread->id = "s1";
        // The page holds a single frame, there only so that its pointer can be compared before and
        // after a theme is applied.
        spread->left = {std::make_shared<const Slot>()};
        spreads = SpreadList({cover, spread});
    }
    // Returns a reference into the list's first spread, so the list passed in must be a variable
    // that outlives the result.
    const CoverFields& cover(const SpreadList& list) const { return list[0]->cover; }
};

TEST(CoverThemes, TableInPanelOrder)
{
    std::vector<std::string_view> names;
    for (const CoverTheme& theme : coverThemes())
        names.push_back(theme.name);
    // The order is part of the check, not just the set of names.
    EXPECT_EQ(names, (std::vector<std::string_view>{"Timeless", "Editorial", "Romance", "Fine Art"}));
    const CoverTheme* fineArt = findCoverTheme("Fine Art");
    ASSERT_TRUE(fineArt);
    EXPECT_EQ(fineArt->card, "linear-gradient(160deg,#cfd6cf,#7d8b7d)");
    EXPECT_EQ(fineArt->vibe, 2);
    EXPECT_EQ(fineArt->spreadBg, "#eef1ee");
    // Names are matched with their case, and an unknown name gives a null pointer. The tests below
    // use the result for "Editorial" without a check, so that name has to stay in the table.
    EXPECT_FALSE(findCoverTheme("fine art"));
}

TEST(CoverThemes, ApplyingSetsCoverSpreadsAndSettings)
{
    ThemedAlbum album;
    const CoverTheme& editorial = *findCoverTheme("Editorial");
    const AlbumSettings settings = settingsWithCoverTheme(album.settings, editorial);
    EXPECT_EQ(settings.spreadBg, "#e8e3da");
    EXPECT_EQ(settings.activeVibeName(), "Editorial");
    EXPECT_EQ(settings.name, "Holiday");

    const SpreadList themed = spreadsWithCoverTheme(album.spreads, editorial);
    const CoverFields& c = album.cover(themed);
    EXPECT_EQ(c.backMode, "color");
    EXPECT_EQ(c.backColor, "#1f1b17");
    EXPECT_EQ(c.spineMode, "color");
    EXPECT_EQ(c.spineColor, "#34302a");
    // Both levels are checked before the double dereference: the field is present, and it holds a
    // colour instead of null.
    ASSERT_TRUE(c.textColor && *c.textColor);
    EXPECT_EQ(**c.textColor, "#f0ece2");
    EXPECT_EQ(c.vibe, 5);
    EXPECT_EQ(c.grain, 0.12);
    // Present but null, not absent: applying a theme writes an explicit null over the font, and
    // over the weight below, so that the preset's values count again. Italic is written as false
    // in the same step.
    ASSERT_TRUE(c.customFont.has_value());
    EXPECT_FALSE(c.customFont->has_value()) << "the cover's own font is dropped";
    ASSERT_TRUE(c.fontWeight.has_value());
    EXPECT_FALSE(c.fontWeight->has_value());
    EXPECT_EQ(c.fontItalic, false);
    EXPECT_EQ(c.frontImage, album.photo);
    EXPECT_EQ(c.eventName, "Wedding");

    const Spread& page = *themed[1];
    EXPECT_EQ(page.bgLeft, "#e8e3da");
    EXPECT_EQ(page.bgRight, "#e8e3da");
    // This compares pointers, not contents: the themed page is a new spread, but its frames are
    // the same objects as before.
    EXPECT_EQ(page.left[0], album.spreads[1]->left[0]) << "frames are shared, not rebuilt";
    EXPECT_FALSE(album.cover(album.spreads).backMode == "color") << "the old list is untouched";
}

TEST(CoverThemes, ClearingKeepsTheTypePresetPhotosAndTexts)
{
    ThemedAlbum album;
    const CoverTheme& editorial = *findCoverTheme("Editorial");
    // Clearing knows nothing of the cover before the theme. Colours, modes and grain return to the
    // values of a new cover, while the preset stays at the theme's 5 and not at the 7 that a new
    // cover starts with.
    const SpreadList cleared = spreadsWithoutCoverTheme(spreadsWithCoverTheme(album.spreads, editorial));
    const CoverFields& c = album.cover(cleared);
    EXPECT_EQ(c.vibe, 5) << "clearing keeps the Tenor preset";
    EXPECT_EQ(titleMetrics(c, 100).fontFamily, "'Tenor Sans', sans-serif");
    EXPECT_EQ(c.backMode, "photo");
    EXPECT_EQ(c.backColor, "#1a1a1e");
    EXPECT_EQ(c.spineMode, "front");
    EXPECT_EQ(c.spineColor, "#1a1a1e");
    EXPECT_EQ(c.grain, 0);
    ASSERT_TRUE(c.textColor.has_value());
    EXPECT_FALSE(c.textColor->has_value());
    EXPECT_EQ(titleMetrics(c, 100).colour, "#ffffff") << "the preset's colour again";
    EXPECT_EQ(c.frontImage, album.photo);
    EXPECT_EQ(c.logo, album.photo);
    EXPECT_EQ(c.title, "Holiday");
    EXPECT_EQ(cleared[1]->bgLeft, "#ffffff");
    EXPECT_EQ(cleared[1]->bgRight, "#ffffff");

    const AlbumSettings settings = settingsWithoutCoverTheme(settingsWithCoverTheme(album.settings, editorial));
    EXPECT_EQ(settings.spreadBg, "#ffffff");
    // Clearing leaves the field present with null in it, so there is no active name even though
    // the field itself has a value.
    ASSERT_TRUE(settings.activeVibe.has_value());
    EXPECT_FALSE(settings.activeVibeName());
}

} // namespace
} // namespace quillory
