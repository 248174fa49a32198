/*
 * Checks how a cover's stored type choices become the values used to draw its title: the preset
 * found by index, font families, sizes, capitals, colours and the shadow. The cover's own choices
 * come before the preset, and missing or null ones fall back to it. Sizes and shadow offsets are
 * shares of a length the caller passes in, so the expected numbers scale with that argument.
 */
#include "cover/TextShadow.h"
#include "cover/TitleMetrics.h"
#include "cover/Vibe.h"

#include <gtest/gtest.h>

namespace quillory {
namespace {

TEST(CoverVibes, TableAndIndexOutsideIt)
{
    // The order counts as much as the names, because a cover stores its preset as an index into
    // this table. Moving an entry would change the type of covers already saved.
    const std::vector<std::string> expected = {
        "Fraunces", "Marcellus", "Cormorant Garamond", "Bodoni Moda", "Italiana", "Tenor Sans",
        "Jost",     "Cinzel",    "Parisienne",         "DM Sans"};
    ASSERT_EQ(vibes().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(primaryFamily(vibes()[i]), expected[i]);

    // Too large, negative, fractional and missing indexes all give the first preset. 2.5 is not
    // rounded to a neighbour.
    for (std::optional<double> index :
         {std::optional<double>(99), std::optional<double>(-1), std::optional<double>(2.5), std::optional<double>()}) {
        CoverFields cover;
        cover.vibe = index;
        EXPECT_EQ(vibeOf(cover).name, "Fraunces") << (index ? *index : -999);
        const TitleMetrics m = titleMetrics(cover, 1000);
        EXPECT_EQ(m.fontFamily, "'Fraunces', serif");
        EXPECT_EQ(m.weight, 600);
        EXPECT_EQ(m.colour, "#ffffff");
    }
}

TEST(CoverVibes, FamilyListsSplitOnCommasOutsideQuotes)
{
    EXPECT_EQ(splitFontFamilies("'Tenor Sans', sans-serif"), (std::vector<std::string>{"Tenor Sans", "sans-serif"}));
    // The comma inside the quotes stays part of the name, the blanks around each name and the
    // quotes themselves go, and the empty entry between two commas is dropped.
    EXPECT_EQ(splitFontFamilies(" \"A, B\" ,serif, , 'C' "), (std::vector<std::string>{"A, B", "serif", "C"}));
    EXPECT_TRUE(splitFontFamilies("  ").empty());
}

TEST(CoverTitleMetrics, PresetValuesAndTheCoversOwnChoices)
{
    CoverFields cover;
    cover.vibe = 5; // Tenor: 400, spacing 3 pt, capitals
    cover.titleScale = 1.5;
    TitleMetrics m = titleMetrics(cover, 1000);
    // The title is 0.085 · 1000 · 1.5 = 127.5, and the smaller lines are 0.34 of that, 43.35. They
    // follow the title's scale because they are worked out from the scaled size.
    EXPECT_DOUBLE_EQ(m.titleSize, 0.085 * 1000 * 1.5);
    EXPECT_DOUBLE_EQ(m.secondarySize, 0.34 * m.titleSize);
    EXPECT_EQ(m.fontFamily, "'Tenor Sans', sans-serif");
    EXPECT_EQ(m.weight, 400);
    EXPECT_FALSE(m.italic);
    EXPECT_EQ(m.colour, "#ffffff");
    EXPECT_EQ(m.letterSpacing, 3);
    // Spacing is kept in points, 72 to the inch, so 3 points at 300 pixels per inch are 3 / 72 ·
    // 300 = 12.5 pixels.
    EXPECT_DOUBLE_EQ(m.letterSpacingPixels(300), 12.5);
    EXPECT_TRUE(m.upper);

    // The cover's own font goes in front of the preset's families and does not replace them, so
    // they remain as fallbacks.
    cover.customFont = std::optional<CustomFont>(CustomFont{"My Font 2", "data:font/otf;base64,AAAA"});
    cover.fontWeight = std::optional<double>(800);
    cover.fontItalic = true;
    cover.textColor = std::optional<std::string>("#123456");
    m = titleMetrics(cover, 1000);
    EXPECT_EQ(m.fontFamily, "'My Font 2', 'Tenor Sans', sans-serif");
    EXPECT_EQ(m.families, (std::vector<std::string>{"My Font 2", "Tenor Sans", "sans-serif"}));
    EXPECT_EQ(m.weight, 800);
    EXPECT_TRUE(m.italic);
    EXPECT_EQ(m.colour, "#123456");

    // Stored nulls mean the preset's values; a custom font without a name is no font.
    cover.customFont = std::optional<CustomFont>(CustomFont{"", "data:x"});
    // An optional that holds an empty optional is a stored null, which is different from a field
    // never set, yet both must lead to the preset's value.
    cover.fontWeight = std::optional<double>();
    cover.textColor = std::optional<std::string>();
    m = titleMetrics(cover, 1000);
    EXPECT_EQ(m.fontFamily, "'Tenor Sans', sans-serif");
    EXPECT_EQ(m.weight, 400);
    EXPECT_EQ(m.colour, "#ffffff");
}

TEST(CoverTitleMetrics, LinesLeaveOutEmptyOnesAndNeverCapitaliseTheDate)
{
    CoverFields cover;
    cover.vibe = 7; // Cinzel, capitals
    cover.title = "Anna & Ben";
    cover.eventName = "";
    cover.date = "June 12, 2026";
    // The empty event name leaves no gap, so the date moves up to index 1. Callers have to go by a
    // line's kind and not by its position.
    std::vector<TitleLine> lines = titleLines(cover);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].kind, TitleLineKind::Title);
    EXPECT_TRUE(lines[0].capitals);
    EXPECT_FALSE(lines[0].secondary());
    EXPECT_EQ(lines[1].kind, TitleLineKind::Date);
    EXPECT_FALSE(lines[1].capitals);
    EXPECT_TRUE(lines[1].secondary());

    cover.vibe = 0; // Fraunces keeps the case
    cover.eventName = "Wedding";
    lines = titleLines(cover);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, "Wedding");
    // Capitals come from the preset for the title and the event name; the date is left as typed
    // under either kind of preset.
    EXPECT_FALSE(lines[0].capitals || lines[1].capitals);
}

TEST(CoverTextShadow, ColourWithOpacityForms)
{
    struct Case {
        const char* hex;
        double opacity;
        const char* expected;
    };
    // Exactly six hex digits are accepted, in either case, with at most one # in front and blanks
    // around them. Anything else, the three-digit form included, gives black with the opacity
    // asked for. An opacity outside 0 to 1 is brought to the nearer end. The fallback is written
    // without blanks after its commas, and the comparison is by text, so this difference must be
    // kept.
    const Case cases[] = {
        {"ABCDEF", 1.5, "rgba(171, 205, 239, 1)"},
        {"red", 0.5, "rgba(0,0,0,0.5)"},
        {" #00ff7F ", 0.35, "rgba(0, 255, 127, 0.35)"},
        {"#1a1a1e", -1, "rgba(26, 26, 30, 0)"},
        {"#abc", 1, "rgba(0,0,0,1)"},
        {"##abcdef", 0.25, "rgba(0,0,0,0.25)"},
        {"#abcdeg", 0.1, "rgba(0,0,0,0.1)"},
        {"", 0, "rgba(0,0,0,0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colourWithOpacity(c.hex, c.opacity), c.expected) << c.hex << " " << c.opacity;
}

TEST(CoverTextShadow, DefaultsOffsetsAndSwitchingOff)
{
    CoverFields cover;
    auto shadow = textShadow(cover, 100);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->color, "rgba(0, 0, 0, 0.35)");
    // Blur and offsets are shares of the size passed in: the default blur of 0.07 gives 7 at 100.
    // Below, at 200, a blur of 0.2 gives 40 and offsets of -0.1 and 0.25 give -20 and 50.
    EXPECT_DOUBLE_EQ(shadow->blur, 7);
    EXPECT_EQ(shadow->offsetX, 0);
    EXPECT_EQ(shadow->offsetY, 0);

    cover.shadowColor = "#ff0000";
    cover.shadowOpacity = 0; // stays 0, not the default
    cover.shadowBlur = 0.2;
    cover.shadowX = -0.1;
    cover.shadowY = 0.25;
    shadow = textShadow(cover, 200);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->color, "rgba(255, 0, 0, 0)");
    EXPECT_DOUBLE_EQ(shadow->blur, 40);
    EXPECT_DOUBLE_EQ(shadow->offsetX, -20);
    EXPECT_DOUBLE_EQ(shadow->offsetY, 50);

    // A cover that says nothing about its shadow has one, as the first half shows; only an
    // explicit false yields no shadow at all.
    cover.shadowEnabled = false;
    EXPECT_FALSE(textShadow(cover, 200));
}

} // namespace
} // namespace quillory
