/*
 * Checks the path of an album size between its stored text, such as "12x8" in inches, and the
 * texts shown in inches or centimetres. Stored numbers keep up to six decimals and shown ones two,
 * with trailing zeros removed, which is what lets a centimetre size survive the way through
 * inches. The remaining tests cover the choice of presets and unit from preference or region, and
 * the reading of typed numbers.
 */
#include "document/AlbumSize.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quillory;

TEST(AlbumSize, ParsesSizesAndFallsBackToTenByTen)
{
    struct Case {
        const char* text;
        double width, height;
    } cases[] = {
        {"12x8", 12, 8},         {"11.811024x7.874016", 11.811024, 7.874016},
        {"12x8x3", 12, 8},       {" 9x 12", 9, 12},
        {"8.5inx11in", 8.5, 11}, {"0x10", 10, 10},
        {"x", 10, 10},           {"abc", 10, 10},
        {"10", 10, 10},          {"-4x6", 10, 10},
        {"12X8", 10, 10}, // only a lower-case x separates
    };
    for (const auto& c : cases) {
        const PageInches page = parseAlbumSize(std::string_view(c.text));
        EXPECT_DOUBLE_EQ(page.width, c.width) << c.text;
        EXPECT_DOUBLE_EQ(page.height, c.height) << c.text;
    }
    const PageInches absent = parseAlbumSize(std::optional<std::string>{});
    EXPECT_EQ(absent.width, 10);
    EXPECT_EQ(absent.height, 10);
}

TEST(AlbumSize, NumberRuleRoundsExactValueHalfAwayFromZero)
{
    struct Case {
        double value;
        int places;
        const char* text;
    } cases[] = {
        {25.4, 2, "25.4"},
        {30.0, 2, "30"},
        {30 / 2.54, 6, "11.811024"},
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {1.005, 2, "1"}, // 1.005 is stored just below 1.005
        {2.675, 2, "2.67"},
        {0.5, 0, "1"},
        {-0.001, 2, "0"},
        {999.999, 2, "1000"},
        {50 / 2.54, 6, "19.685039"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFixedTrimmed(c.value, c.places), c.text) << c.value;
}

TEST(AlbumSize, MetricPresetsBecomeInchSizes)
{
    const auto landscape = presetOptions("metric", Orientation::Landscape);
    ASSERT_EQ(landscape.size(), 5u);
    EXPECT_EQ(landscape[1].value, "11.811024x7.874016");
    EXPECT_EQ(landscape[1].dimensions, "30x20");
    EXPECT_EQ(landscape[3].value, "15.748031x11.811024");
    // 25 / 2.54 is 9.8425197, which is 9.842520 at six decimals and loses its last zero. Sizes are
    // compared as text, so the trimming is part of the value.
    EXPECT_EQ(presetValue("metric", "25x25"), "9.84252x9.84252");
    EXPECT_EQ(presetValue("metric", "40x50"), "15.748031x19.685039");
    EXPECT_EQ(presetValue("inch", "14x11"), "14x11");

    EXPECT_EQ(defaultPreset("inch", Orientation::Square), "10x10");
    EXPECT_EQ(defaultPreset("inch", Orientation::Portrait), "9x12");
    EXPECT_EQ(defaultPreset("metric", Orientation::Landscape), "11.811024x7.874016");
    EXPECT_EQ(presetOptions("metric", Orientation::Portrait).size(), 6u);
}

TEST(AlbumSize, CustomSizesAndShownTexts)
{
    // A custom size of 30 by 20 cm gives the same text as the 30x20 metric preset, so both stand
    // for one stored size.
    EXPECT_EQ(customSize(30, 20, "cm"), "11.811024x7.874016");
    EXPECT_EQ(customSize(8.5, 11, "in"), "8.5x11");

    const std::string times = "\u00d7";
    EXPECT_EQ(formatAlbumSize("12x8", "in", false), "12 " + times + " 8 in");
    // An open spread is two pages side by side, so only the width is doubled: 2 · 30.48 = 60.96.
    EXPECT_EQ(formatAlbumSize("12x8", "cm", true), "30.48 " + times + " 20.32 cm (Spread: 60.96 " + times + " 20.32 cm)");
    EXPECT_EQ(formatAlbumSize("15.748031x11.811024", "in", true),
              "15.75 " + times + " 11.81 in (Spread: 31.5 " + times + " 11.81 in)");
    // 15.748031 inches are 39.9999987 cm, which two decimals bring back to 40. With far fewer
    // stored decimals the original number would be lost.
    EXPECT_EQ(formatAlbumSize("15.748031x11.811024", "cm", true), "40 " + times + " 30 cm (Spread: 80 " + times + " 30 cm)");
    // A metric preset shown in centimetres reads back exactly.
    EXPECT_EQ(formatAlbumSize(presetValue("metric", "30x20"), "cm", false), "30 " + times + " 20 cm");

    // Unlike parseAlbumSize, this does not turn to ten by ten when a part is missing: the width is
    // used as given and the height reads as 0.
    const ShownSize missingHeight = sizeInUnit("12", "in");
    EXPECT_EQ(missingHeight.height, "0");
    EXPECT_EQ(missingHeight.spreadWidth, "24");
}

TEST(AlbumSize, DefaultsFollowPreferencesThenRegion)
{
    EXPECT_EQ(defaultFamily(std::nullopt, "US"), "inch");
    EXPECT_EQ(defaultFamily(std::nullopt, "CA"), "inch");
    EXPECT_EQ(defaultFamily(std::nullopt, "IE"), "inch");
    EXPECT_EQ(defaultFamily(std::nullopt, "DE"), "metric");
    EXPECT_EQ(defaultFamily(std::string("metric"), "US"), "metric");
    // A preference that is not a known family counts as none, so the region decides.
    EXPECT_EQ(defaultFamily(std::string("bogus"), "GB"), "inch");

    EXPECT_EQ(defaultUnit(std::nullopt, "metric"), "cm");
    EXPECT_EQ(defaultUnit(std::nullopt, "inch"), "in");
    // "Europe" then the "in" unit: metric presets shown in inches.
    EXPECT_EQ(defaultUnit(std::string("in"), defaultFamily(std::string("metric"), "US")), "in");
    EXPECT_EQ(defaultUnit(std::string("mm"), "metric"), "cm");
}

TEST(AlbumSize, SwitchingUnitRewritesEnteredNumbers)
{
    // The second argument is the unit switched to, so the number is taken to be in the other one:
    // 8.5 · 2.54 = 21.59, and the same back again. An empty field stays empty and does not become
    // 0.
    EXPECT_EQ(convertEnteredMeasure("8.5", "cm"), "21.59");
    EXPECT_EQ(convertEnteredMeasure("21.59", "in"), "8.5");
    EXPECT_EQ(convertEnteredMeasure("", "cm"), "");
    EXPECT_EQ(convertEnteredMeasure("30", "in"), "11.81");
}

TEST(AlbumSize, LeadingNumberReadsLikeParseFloat)
{
    EXPECT_DOUBLE_EQ(parseLeadingNumber("  12.5abc"), 12.5);
    EXPECT_DOUBLE_EQ(parseLeadingNumber(".5"), 0.5);
    EXPECT_DOUBLE_EQ(parseLeadingNumber("1e2x"), 100);
    // An exponent without digits is not part of the number, so "3e" reads as 3. Text without a
    // leading number gives NaN and not 0, so callers have to test for it.
    EXPECT_DOUBLE_EQ(parseLeadingNumber("3e"), 3);
    EXPECT_TRUE(std::isnan(parseLeadingNumber("")));
    EXPECT_TRUE(std::isnan(parseLeadingNumber("-")));
    EXPECT_TRUE(std::isinf(parseLeadingNumber("Infinity")));
}
