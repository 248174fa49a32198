// The cover drawn at sample pixels: sheet size, spine modes, the back colour, the grain,
// the logo, and the title block's lines, capitals and shadow.
#include "cover/TitleMetrics.h"
#include "cover/Vibe.h"
#include "output/CoverPlacements.h"
#include "output/CoverTitle.h"
#include "output/GrainTexture.h"
#include "output/OutputFixtures.h"
#include "output/SpreadRenderer.h"

using namespace quillory;
using namespace quillory::testing;

namespace {

// Renders covers at 100 dpi, where an inch is 100 pixels, and reads single pixels or regions back
// to see which layer reached them. coverWith builds a cover with a red back photo and a blue front
// photo, a test's lambda changes the fields it cares about, and render draws the result with the
// pictures held by the fixture. The tests of the title's geometry do no drawing: they hand fields
// made by titled to coverTitleLayout and measure the line boxes and outlines it returns.
class CoverRendererTest : public ::testing::Test {
protected:
    CoverRendererTest()
    {
        back = picturedPhoto("back", solidPicture(300, 200, kRed));
        front = picturedPhoto("front", solidPicture(300, 200, kBlue));
        pictures.insert(*back, solidPicture(300, 200, kRed));
        pictures.insert(*front, solidPicture(300, 200, kBlue));
    }

    // The edit runs after the defaults are set, so a test can override any of them, for instance
    // drop the front photo. The title starts empty, which keeps its lettering off the sampled
    // pixels.
    SpreadRef coverWith(const std::function<void(CoverFields&)>& edit) const
    {
        auto s = std::make_shared<Spread>();
        s->id = "cover";
        s->isCoverKey = true;
        s->cover.backImage = back;
        s->cover.frontImage = front;
        s->cover.spineColor = "#28a03c";
        s->cover.title = "";
        edit(s->cover);
        return s;
    }

    // The seed has a fixed default, so two renders differ only through their cover fields and
    // whole images can be compared for equality.
    QImage render(const SpreadRef& cover, double dpi = 100, std::uint32_t seed = 7) const
    {
        return renderSpread(*cover, squareAlbum(), RenderOptions{dpi, false, seed}, pictures);
    }

    PhotoRef back, front;
    RenderPictures pictures;
};

TEST_F(CoverRendererTest, SheetSizeIncludesTurnInsAndSpine)
{
    // The width is 11 inches up to the spine, 0.75 of spine and 11 beyond it: 22.75 × 300 = 6825.
    // The height is 10 × 300 = 3000.
    EXPECT_EQ(coverPixelSize(CoverFields{}, squareAlbum(), 300), QSize(6825, 3000));
    EXPECT_EQ(coverPixelSize(CoverFields{}, squareAlbum(), 100), QSize(2275, 1000));
    EXPECT_EQ(render(coverWith([](CoverFields&) {})).size(), QSize(2275, 1000));
}

TEST_F(CoverRendererTest, SpineShowsItsColourOrTheFrontPhoto)
{
    // The spine runs from 11 to 11.75 inches: pixels 1100 to 1175 at 100 dpi.
    const QImage coloured = render(coverWith([](CoverFields& c) { c.spineMode = "color"; }));
    // x = 1137 is the middle of the spine, while 1050 and 1250 lie 50 pixels before its left edge
    // and 75 past its right edge, over the back and the front.
    EXPECT_TRUE(colourNear(coloured, 1137, 500, kGreen, 2));
    EXPECT_TRUE(colourNear(coloured, 1050, 500, kRed));
    EXPECT_TRUE(colourNear(coloured, 1250, 500, kBlue));

    const QImage front = render(coverWith([](CoverFields& c) { c.spineMode = "front"; }));
    EXPECT_TRUE(colourNear(front, 1137, 500, kBlue)) << "the front photo reaches over the spine";
    EXPECT_TRUE(colourNear(front, 1050, 500, kRed));
    EXPECT_EQ(render(coverWith([](CoverFields&) {})), front) << "front is the default";

    const QImage backColour = render(coverWith([](CoverFields& c) {
        c.backMode = "color";
        c.backColor = "#112233";
    }));
    // The three channel values differ, so swapped channels would show up here.
    EXPECT_TRUE(colourNear(backColour, 500, 500, QColor(0x11, 0x22, 0x33), 1));
}

// The first image sets the loop bounds, so the second must be at least as large. Only the red
// channel is compared; a change in green or blue alone goes unnoticed.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest, std::abs(qRed(a.pixel(x, y)) - qRed(b.pixel(x, y))));
    return largest;
}

TEST_F(CoverRendererTest, GrainOnlyOverTheBackAndNoneAtZero)
{
    const QImage plain = render(coverWith([](CoverFields&) {}));
    EXPECT_EQ(render(coverWith([](CoverFields& c) { c.grain = 0; })), plain);
    const QImage grained = render(coverWith([](CoverFields& c) { c.grain = 0.3; }));
    EXPECT_NE(grained.copy(0, 0, 1100, 1000), plain.copy(0, 0, 1100, 1000));
    // The third argument of copy is a width: 1100 + 1175 = 2275 takes in the spine and the whole
    // front, which must match the plain cover pixel for pixel.
    EXPECT_EQ(grained.copy(1100, 0, 1175, 1000), plain.copy(1100, 0, 1175, 1000));

    // One tile spans grainScale × 7 inches: at 0.8 and 100 dpi, 560 pixels; the pattern
    // repeats there.
    const QImage tile = makeGrainTile(3);
    // Two repeats of 560 pixels take 1120, so 1200 leaves room for the strip and its copy one
    // period later.
    QImage canvas(1200, 10, QImage::Format_RGB32);
    canvas.fill(QColor(128, 128, 128));
    QPainter painter(&canvas);
    // The last argument is the scale from tile pixels to canvas pixels, 560 / kGrainTileSize, so
    // that one whole tile covers 560 pixels.
    drawGrain(painter, tile, QRectF(0, 0, 1200, 10), 1, 0.8 * 7 * 100 / kGrainTileSize);
    // Painting has to be finished before the canvas is copied and read.
    painter.end();
    // 660 is 100 + 560, exactly one period on. The allowance of 2 levels leaves room for rounding
    // when the tile is scaled.
    EXPECT_LE(largestDifference(canvas.copy(100, 2, 50, 4), canvas.copy(660, 2, 50, 4)), 2);
    // 400 is only 300 pixels on, not a whole period, so the strips must differ clearly. Without
    // this check a flat tile would pass the one above.
    EXPECT_GT(largestDifference(canvas.copy(100, 2, 50, 4), canvas.copy(400, 2, 50, 4)), 40);
}

TEST_F(CoverRendererTest, LogoIsFittedToItsBoxAtItsPosition)
{
    const PhotoRef logo = picturedPhoto("logo", solidPicture(200, 100, kGreen));
    pictures.insert(*logo, solidPicture(200, 100, kGreen));
    const QImage canvas = render(coverWith([&](CoverFields& c) {
        c.logo = logo;
        // The position is a percentage of the whole sheet: 25% of 2275 is 568.75 and 50% of 1000
        // is 500.
        c.logoPos = Point{25, 50};
    }));
    // 0.32 × 10 inches = 320 pixels wide, 160 high, centred at (568.75, 500).
    EXPECT_TRUE(colourNear(canvas, 569, 500, kGreen, 2));
    // The logo covers x from 408.75 to 728.75 and y from 420 to 580. (415, 430) is just inside its
    // top left corner, (400, 500) just left of it and (569, 410) just above it.
    EXPECT_TRUE(colourNear(canvas, 415, 430, kGreen, 2));
    EXPECT_TRUE(colourNear(canvas, 400, 500, kRed));
    EXPECT_TRUE(colourNear(canvas, 569, 410, kRed));
}

CoverFields titled(int vibe, const char* title, const char* event, const char* date)
{
    CoverFields c;
    c.vibe = vibe;
    c.title = title;
    c.eventName = event;
    c.date = date;
    return c;
}

// The title block on a 10 × 10 cover at 100 dpi: 2275 × 1000 pixels, a front page 1000 wide.
std::vector<TitleLineShape> titleShapes(const CoverFields& cover)
{
    // The last argument, 1050, is the widest a line may be, in pixels: longer titles wrap, and a
    // single longer word is set smaller.
    return coverTitleLayout(cover, QSize(2275, 1000), 100, 1050).lines;
}

TEST_F(CoverRendererTest, CapitalsForTitleAndEventButNeverTheDate)
{
    // Marcellus (index 1) sets capitals.
    const auto typed = titleShapes(titled(1, "Anna & Ben", "wedding", "june 2024"));
    const auto capitals = titleShapes(titled(1, "ANNA & BEN", "WEDDING", "JUNE 2024"));
    ASSERT_EQ(typed.size(), 3u);
    // Lines come in the order title, event, date. Comparing outlines tests the letter shapes:
    // typed text can only match the capital version if the layout itself turned it into capitals.
    EXPECT_EQ(typed[0].outline, capitals[0].outline);
    EXPECT_EQ(typed[1].outline, capitals[1].outline);
    EXPECT_NE(typed[2].outline, capitals[2].outline) << "the date stays as typed";
    // Fraunces (index 0) keeps the typed case.
    const auto kept = titleShapes(titled(0, "Anna & Ben", "wedding", ""));
    EXPECT_NE(kept[0].outline, titleShapes(titled(0, "ANNA & BEN", "", ""))[0].outline);
}

TEST_F(CoverRendererTest, TitleBlockIsCentredOnItsAnchorWithLineBoxesAndGaps)
{
    // The title's type size is 0.085 × 1000 = 85 pixels; the other sizes and the gaps are
    // fractions of it.
    const double t = 0.085 * 1000;
    CoverFields dateOnly = titled(0, "", "", "12 June 2024");
    dateOnly.textPos = Point{75, 50};
    const TitleBlockLayout single = coverTitleLayout(dateOnly, QSize(2275, 1000), 100, 1050);
    // An empty title and event give no line and no gap, so the block is as high as the date alone:
    // 1.1 × 0.34 × 85 = 31.79 pixels.
    ASSERT_EQ(single.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(single.lines[0].size, t * 0.34);
    EXPECT_NEAR(single.box.height(), 1.1 * t * 0.34, 1e-9);
    EXPECT_NEAR(single.box.center().y(), 500, 1e-9);
    // 75% of 2275 is 1706.25. The tolerance is 2 pixels because this measures the ink, which need
    // not fill its line box evenly at both ends.
    EXPECT_NEAR(single.lines[0].outline.boundingRect().center().x(), 0.75 * 2275, 2) << "centred";

    const TitleBlockLayout three = coverTitleLayout(titled(0, "Title", "Event", "Date"), QSize(2275, 1000), 100, 1050);
    ASSERT_EQ(three.lines.size(), 3u);
    // In pixels: title 93.5, gap 15.3, event 31.79, gap 5.1 and date 31.79, together 177.48.
    EXPECT_NEAR(three.box.height(), 1.1 * t + 0.18 * t + 1.1 * 0.34 * t + 0.06 * t + 1.1 * 0.34 * t, 1e-9);
    EXPECT_NEAR(three.box.center().y(), 500, 1e-9);
    EXPECT_NEAR(three.lines[1].box.top() - three.lines[0].box.bottom(), 0.18 * t, 1e-9);
    EXPECT_NEAR(three.lines[2].box.top() - three.lines[1].box.bottom(), 0.06 * t, 1e-9);

    // Alignment places the lines inside the block; the block stays centred on the anchor.
    for (const char* align : {"left", "center", "right"}) {
        // The title is the longer line and sets the block's width, which leaves the event room to
        // move inside it.
        CoverFields c = titled(0, "A much longer title", "Event", "");
        c.textAlign = align;
        const TitleBlockLayout block = coverTitleLayout(c, QSize(2275, 1000), 100, 1050);
        EXPECT_NEAR(block.box.center().x(), 0.75 * 2275, 1e-9) << align;
        const QRectF event = block.lines[1].box;
        // Converting to std::string compares the text; comparing the two char pointers would
        // compare addresses.
        if (std::string(align) == "left")
            EXPECT_DOUBLE_EQ(event.left(), block.box.left());
        else if (std::string(align) == "right")
            EXPECT_DOUBLE_EQ(event.right(), block.box.right());
        else
            EXPECT_NEAR(event.center().x(), block.box.center().x(), 1e-9);
    }
}

TEST_F(CoverRendererTest, LongTitlesWrapBetweenWordsAndALongWordIsSetSmaller)
{
    const QSize canvas(2275, 1000);
    const double t = 0.085 * 1000;
    const TitleBlockLayout wrapped = coverTitleLayout(titled(0, "Alvarez  Wedding Celebration 2026", "", ""), canvas, 100, 1050);
    // How many lines result depends on the font's widths, so only a minimum is required.
    ASSERT_GE(wrapped.lines.size(), 2u);
    for (const TitleLineShape& line : wrapped.lines) {
        EXPECT_DOUBLE_EQ(line.size, t);
        EXPECT_LE(line.box.width(), 1050);
        EXPECT_NEAR(line.box.height(), 1.1 * t, 1e-9);
    }
    // Lines of one wrapped title follow each other without a gap: two lines would make 2 × 93.5 =
    // 187 pixels.
    EXPECT_NEAR(wrapped.box.height(), 1.1 * t * double(wrapped.lines.size()), 1e-9);

    const TitleBlockLayout word = coverTitleLayout(titled(0, "Supercalifragilisticexpialidocious", "", ""), canvas, 100, 1050);
    ASSERT_EQ(word.lines.size(), 1u);
    EXPECT_LT(word.lines[0].size, t);
    // With no space to break at, the word shrinks just until its box fills the full 1050 pixels.
    EXPECT_NEAR(word.box.width(), 1050, 1e-6);
    EXPECT_LE(word.lines[0].outline.boundingRect().width(), 1050);
}

// The middle of the capitals' ink, for every preset, sits on the anchor. The script preset's
// capitals swing their swashes below the baseline, so only their band is centred there.
TEST_F(CoverRendererTest, CapitalsAreCentredOnTheAnchorForEveryPreset)
{
    const double t = 0.085 * 1000;
    for (int vibe = 0; vibe < 10; ++vibe) {
        // These four capitals have no descenders or round strokes that would push the ink past the
        // capital height in an upright face.
        CoverFields c = titled(vibe, "HELM", "", "");
        c.textPos = Point{75, 50};
        const TitleBlockLayout block = coverTitleLayout(c, QSize(2275, 1000), 100, 1050);
        ASSERT_EQ(block.lines.size(), 1u);
        const QRectF ink = block.lines[0].outline.boundingRect();
        const bool script = vibeOf(c).css.find("cursive") != std::string_view::npos;
        // With t = 85 the ink may be off by 1.7 pixels, or by 10.2 for the script preset.
        EXPECT_NEAR(ink.center().y(), 500, (script ? 0.12 : 0.02) * t) << "preset " << vibe;
        EXPECT_NEAR(block.box.center().y(), 500, 1e-9);
    }
}

TEST_F(CoverRendererTest, TitleCastsABlurredShadowUnlessSwitchedOff)
{
    const auto cover = [&](bool shadow) {
        return coverWith([&](CoverFields& c) {
            c.backMode = "color";
            c.backColor = "#ffffff";
            // Everything but the shadow is white around the text, which stands on the back at 25%
            // of the width, so no photo colour can be counted as dark.
            c.frontImage = nullptr;
            c.spineColor = "#ffffff";
            c.title = "Shadow";
            c.textColor = std::optional<std::string>("#ffffff");
            c.textPos = Point{25, 50};
            c.shadowEnabled = shadow;
            c.shadowOpacity = 1;
            c.shadowY = 0.2;
        });
    };
    const QImage with = render(cover(true));
    const QImage without = render(cover(false));
    EXPECT_NE(with, without);
    // White text on white: only the shadow shows, below and around the letters.
    int darkWith = 0, darkWithout = 0;
    for (int y = 400; y < 600; ++y)
        for (int x = 300; x < 900; ++x) {
            // Each comparison adds 0 or 1. The window of 600 × 200 pixels surrounds the text's
            // anchor at (568.75, 500).
            darkWith += qRed(with.pixel(x, y)) < 200;
            darkWithout += qRed(without.pixel(x, y)) < 200;
        }
    EXPECT_GT(darkWith, 1000);
    // The same cover without a shadow must give no dark pixel at all, which proves that the ones
    // counted above come from the shadow.
    EXPECT_EQ(darkWithout, 0);
}

} // namespace
