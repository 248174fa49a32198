/*
 * Checks how a cover sheet is laid out in inches from the page size and spine width, and how
 * positions on it are given as percentages of the whole sheet. The later tests build a new cover
 * and compare its logo and title positions with that same geometry, so a change of the layout
 * reaches them too. They also look at the stored form, where a value set to null and an absent one
 * must stay distinct.
 */
#include "cover/CoverGeometry.h"
#include "cover/NewCover.h"
#include "document/StoredForm.h"

#include <gtest/gtest.h>

#include <set>

namespace quillory {
namespace {

TEST(CoverGeometry, TenByTenWithTheDefaultSpine)
{
    // From left to right the sheet has one extra inch, the back page, the spine, the front page
    // and another extra inch: 1 + 10 + 0.75 + 10 + 1 = 22.75. The back and front panels include
    // their extra inch, while backPage and frontPage leave it out. No such inch is added to the
    // height.
    const CoverGeometry g = coverGeometry(std::optional<std::string>("10x10"));
    EXPECT_DOUBLE_EQ(g.W, 22.75);
    EXPECT_DOUBLE_EQ(g.H, 10);
    EXPECT_DOUBLE_EQ(g.spine, 0.75);
    EXPECT_EQ(g.back, (CoverRect{0, 0, 11, 10}));
    EXPECT_EQ(g.spineRect, (CoverRect{11, 0, 0.75, 10}));
    EXPECT_EQ(g.front, (CoverRect{11.75, 0, 11, 10}));
    EXPECT_DOUBLE_EQ(g.trimLeft, 1);
    EXPECT_DOUBLE_EQ(g.trimRight, 21.75);
    EXPECT_EQ(g.backPage, (CoverRect{1, 0, 10, 10}));
    EXPECT_EQ(g.frontPage, (CoverRect{11.75, 0, 10, 10}));
}

TEST(CoverGeometry, SpineWidthRules)
{
    struct Case {
        std::optional<double> width;
        double spine;
    };
    // Zero takes the default of 0.75, but any other width below 0.1, negative ones included, is
    // raised to 0.1. Testing for the minimum before testing for zero would break the second row.
    const Case cases[] = {
        {std::nullopt, 0.75}, // missing
        {0.0, 0.75},          // zero counts as missing
        {0.05, 0.1},          // thinner than the minimum
        {-2.0, 0.1},          // negative
        {0.1, 0.1},           {1.5, 1.5},
    };
    for (const Case& c : cases) {
        const CoverGeometry g = coverGeometry(PageInches{12, 8}, c.width);
        EXPECT_DOUBLE_EQ(g.spine, c.spine) << (c.width ? *c.width : -999);
        EXPECT_DOUBLE_EQ(g.W, 2 + 24 + c.spine);
        // The front page begins after the extra inch, the 12-inch back page and the spine, so it
        // moves with the spine's width.
        EXPECT_DOUBLE_EQ(g.frontPage.x, 13 + c.spine);
    }
    CoverFields cover;
    cover.spineWidth = 0.02;
    AlbumSettings settings;
    settings.size = "12x8";
    EXPECT_DOUBLE_EQ(coverGeometry(settings, cover).spine, 0.1) << "the cover's own width, clamped";
}

TEST(CoverGeometry, TitlePositionsShareTheFrontPageCentre)
{
    const CoverGeometry g = coverGeometry(std::optional<std::string>("10x10"));
    const TitlePositions p = titlePositions(g);
    // The front page starts at 11.75 and its middle is 5 inches further on, so the centre lies at
    // 16.75 of 22.75 inches. Using the front panel instead would put the title half an inch too
    // far right.
    const double x = (11.75 + 5) / 22.75 * 100;
    EXPECT_NEAR(x, 73.6, 0.05);
    for (const Point& point : {p.top, p.middle, p.bottom})
        EXPECT_DOUBLE_EQ(point.x, x);
    EXPECT_DOUBLE_EQ(p.top.y, 20);
    EXPECT_DOUBLE_EQ(p.middle.y, 50);
    EXPECT_DOUBLE_EQ(p.bottom.y, 80);

    const Point centre = backPageCentre(g);
    // The centre of the back page is the extra inch plus half of ten inches, so 6 inches from the
    // left edge, or about 26.4%.
    EXPECT_DOUBLE_EQ(centre.x, 6 / 22.75 * 100);
    EXPECT_DOUBLE_EQ(centre.y, 50);
}

TEST(CoverGeometry, FrontRegionReachesOverTheSpineInFrontMode)
{
    const CoverGeometry g = coverGeometry(std::optional<std::string>("10x10"));
    CoverFields cover; // spineMode absent reads as "front"
    const CoverRect front = coverRegion(cover, g, CoverSide::Front);
    // In this mode the front region starts where the spine does, at 11, and is 11 + 0.75 wide.
    // With a coloured spine it shrinks to the front panel alone.
    EXPECT_EQ(front, (CoverRect{11, 0, 11.75, 10}));
    EXPECT_DOUBLE_EQ(front.w, g.front.w + g.spine);

    cover.spineMode = "color";
    EXPECT_EQ(coverRegion(cover, g, CoverSide::Front), g.front);
    cover.backMode = "color";
    EXPECT_EQ(coverRegion(cover, g, CoverSide::Back), g.back) << "the back region does not depend on the modes";
}

TEST(NewCover, TakesTheNewCoverValues)
{
    AlbumSettings settings;
    settings.name = "Holiday";
    settings.size = "10x10";
    const Spread spread = makeCover(settings);
    const CoverFields& c = spread.cover;
    EXPECT_TRUE(spread.isCover());
    EXPECT_FALSE(spread.id.empty());
    EXPECT_FALSE(c.backImage || c.frontImage || c.logo);
    EXPECT_EQ(c.backCrop, (Point{0, 0}));
    EXPECT_EQ(c.frontCrop, (Point{0, 0}));
    EXPECT_EQ(c.backScale, 1);
    EXPECT_EQ(c.frontScale, 1);
    EXPECT_EQ(c.backMode, "photo");
    EXPECT_EQ(c.backColor, "#1a1a1e");
    EXPECT_EQ(c.spineMode, "front");
    EXPECT_EQ(c.spineColor, "#1a1a1e");
    EXPECT_EQ(c.spineWidth, 0.75);
    EXPECT_EQ(c.grain, 0);
    EXPECT_EQ(c.grainScale, 0.8);
    EXPECT_EQ(c.logoScale, 1);
    EXPECT_EQ(c.title, "Holiday");
    EXPECT_EQ(c.eventName, "");
    EXPECT_EQ(c.date, "");
    EXPECT_EQ(c.textAlign, "center");
    EXPECT_EQ(c.titleScale, 1);
    EXPECT_EQ(c.vibe, 7);
    // The text colour has two levels of optional: the outer one says the field is present, the
    // inner one whether it holds a colour. The outer level is asserted first because the next line
    // reads through it.
    ASSERT_TRUE(c.textColor.has_value());
    EXPECT_FALSE(c.textColor->has_value()) << "null: the preset's colour";
    // Left for later edits: absent, so readers take their defaults.
    EXPECT_FALSE(c.backRotation || c.frontRotation || c.backFlipH || c.frontFlipV || c.fontWeight || c.fontItalic || c.customFont
                 || c.shadowEnabled || c.shadowOpacity);

    // The logo goes to the centre of the back page. The title takes the x shared by the three
    // title positions but a height of its own, 68%, which is none of their 20, 50 and 80.
    const CoverGeometry g = coverGeometry(settings.size, 0.75);
    EXPECT_EQ(c.logoPos, backPageCentre(g));
    ASSERT_TRUE(c.textPos);
    EXPECT_DOUBLE_EQ(c.textPos->x, titlePositions(g).top.x);
    EXPECT_DOUBLE_EQ(c.textPos->y, 68);

    // A null is written out as null, and an absent field is not written at all, so a reader can
    // still tell them apart.
    const Json stored = toStoredSpreads(SpreadList({std::make_shared<const Spread>(spread)}))[0];
    EXPECT_EQ(stored["isCover"], true);
    EXPECT_TRUE(stored["textColor"].is_null());
    EXPECT_TRUE(stored["backImageId"].is_null());
    EXPECT_FALSE(stored.contains("fontWeight"));
}

TEST(NewCover, UntitledAlbumAndFreshIds)
{
    AlbumSettings settings;
    settings.size = "12x8";
    EXPECT_EQ(makeCover(settings).cover.title, "Album Title");
    const auto anchor = makeCover(settings).cover.textPos;
    ASSERT_TRUE(anchor);
    EXPECT_DOUBLE_EQ(anchor->y, 68) << "a share of the page height, whatever its shape";
    // For 12x8 the sheet is 26.75 wide and the front page starts at 1 + 12 + 0.75 = 13.75, which
    // puts its centre at 19.75 inches, about 73.8%.
    EXPECT_DOUBLE_EQ(anchor->x, (13.75 + 6) / 26.75 * 100);
    std::set<std::string> ids;
    for (int i = 0; i < 20; ++i)
        ids.insert(makeCover(settings).id);
    // The set drops duplicates, so a single repeated id would leave fewer than twenty.
    EXPECT_EQ(ids.size(), 20u);
}

} // namespace
} // namespace quillory
