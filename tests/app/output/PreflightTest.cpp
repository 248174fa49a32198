// The print check over an album holding one case of each finding, measured from the pictures
// an export would print from (a real command bus, photos written to disk).
#include "bus/BusFixture.h"
#include "output/BundledFonts.h"
#include "output/CoverFonts.h"
#include "output/CoverPlacements.h"
#include "output/CoverTitle.h"
#include "output/OutputFixtures.h"
#include "output/Preflight.h"
#include "output/RenderImageTable.h"

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Every test goes through check(), which takes an album along the export's own path: entries, then
// prepared pictures, then findings. Photos come from filePhoto() when an original on disk matters.
class PreflightTest : public BusFixture {
protected:
    // A photo whose original is a PNG file on disk.
    PhotoRef filePhoto(const std::string& id, int width, int height)
    {
        const QString file = path(QString::fromStdString(id) + QStringLiteral(".png"));
        EXPECT_TRUE(solidPicture(width, height, kGreen).save(file));
        auto photo = std::make_shared<PoolPhoto>();
        photo->id = id;
        photo->name = id + ".png";
        photo->aspectRatio = double(width) / height;
        // An original on disk is what separates this photo from picturedPhoto(), which fills in
        // just the url's bytes and so ends up as a missing-original finding.
        photo->path = file.toStdString();
        photo->url.path = file.toStdString();
        return photo;
    }

    // The pictures are prepared for exactly the spreads in the export list, and the same list goes
    // to preflight(), so entries and table describe the same pages. The album is read afresh on
    // each call, so a test can change its settings and check again.
    std::vector<PreflightFinding> check(const Album& album, double dpi = 300)
    {
        const std::vector<ExportEntry> entries = exportList(album.spreads, 0, QStringLiteral("all"));
        std::vector<SpreadRef> spreads;
        for (const ExportEntry& entry : entries)
            spreads.push_back(entry.spread);
        const RenderImageTable table = prepareRenderImages(bus, spreads, {});
        return preflight(entries, album.settings, table, PreflightOptions{dpi, true});
    }
};

using Row = std::tuple<std::string, std::string, std::string, std::string>; // label, element, check, severity

// Flattens findings to text in their given order, so comparing two row lists checks the order of
// findings as well as their content.
std::vector<Row> rows(const std::vector<PreflightFinding>& findings)
{
    std::vector<Row> out;
    for (const PreflightFinding& f : findings)
        out.emplace_back(f.spreadLabel.toStdString(), f.element.toStdString(), checkName(f.check).toStdString(),
                         severityName(f.severity).toStdString());
    return out;
}

TEST_F(PreflightTest, ListsOneFindingPerCaseWithItsSpreadElementAndFigure)
{
    bundledfonts::load();
    Album album;
    album.settings = squareAlbum();
    album.settings.bleed = 3;
    // A frame of 100 units fills the 10-inch page, so 3200 pixels give 320 dpi. That clears the
    // 300 asked for, and this photo's one finding is about bleed.
    const PhotoRef sharp = filePhoto("sharp", 3200, 3200);
    const PhotoRef soft = filePhoto("soft", 400, 300); // 2-inch frame: 150 dpi
    const PhotoRef tiny = filePhoto("tiny", 64, 48);   // 24 dpi
    // The copy is needed because the flag has to be set on a photo that is still mutable. At 900
    // pixels over 2 inches it has 450 dpi, so no resolution finding joins the damage.
    auto cut = std::make_shared<PoolPhoto>(*filePhoto("cut", 1200, 900));
    cut->damaged = true;
    const PhotoRef preview = picturedPhoto("preview", solidPicture(1200, 900, kBlue)); // no original
    album.photos = PhotoList(std::vector<PhotoRef>{sharp, soft, tiny, cut, preview});

    auto cover = std::make_shared<Spread>();
    cover->id = "cover";
    cover->isCoverKey = true;
    cover->cover.title = "Across the spine";
    cover->cover.textPos = Point{50, 50}; // the middle of the sheet: the spine
    // A full page, panned 6 layout units to the right: with bleed its left edge falls short.
    const SlotRef panned = withCrop(frameAt("l-1", 0, 0, 100, 100, sharp), Point{6, 0});
    // Element numbers run through the left page and on into the right one. In spread "a" the right
    // page's frames are therefore Photo 2 and Photo 3, and the empty frame of "b" is Frame 3.
    album.spreads = SpreadList(std::vector<SpreadRef>{
        cover,
        spread({panned}, {frameAt("r-1", 10, 10, 20, 20, soft), frameAt("r-2", 40, 10, 20, 20, tiny)}, "a"),
        spread({frameAt("l-1", 10, 10, 20, 20, cut), frameAt("l-2", 40, 10, 20, 20, preview)},
               {frameAt("r-1", 10, 10, 20, 20, nullptr)}, "b"),
    });

    const std::vector<PreflightFinding> found = check(album);
    EXPECT_EQ(rows(found), (std::vector<Row>{
                               {"Cover", "Title", "cover-text", "error"},
                               {"Spread 1", "Photo 1", "bleed", "warning"},
                               {"Spread 1", "Photo 2", "resolution", "warning"},
                               {"Spread 1", "Photo 3", "resolution", "error"},
                               {"Spread 2", "Photo 1", "damaged", "warning"},
                               {"Spread 2", "Photo 2", "missing-original", "warning"},
                               {"Spread 2", "Frame 3", "empty-frame", "warning"},
                           }));
    // Stops the test here if the count is off, since the lines below index into the list.
    ASSERT_EQ(found.size(), 7u);
    EXPECT_EQ(found[0].detail, QStringLiteral("crosses a spine fold"));
    EXPECT_FALSE(found[0].frame) << "nothing to select on the cover";
    EXPECT_NEAR(*found[1].figure, 2.3, 0.2) << "6 units are 2.3 mm more than the bleed's spare";
    // A FrameKey holds the page side and a zero-based place on that page, unlike the label's
    // number across the spread: Photo 3 is the right page's index 1.
    EXPECT_EQ(found[1].frame, (FrameKey{PageSide::Left, 0}));
    EXPECT_EQ(findingText(found[2]), QStringLiteral("Spread 1 \u00b7 Photo 2 \u00b7 soft.png \u00b7 150 dpi"));
    EXPECT_EQ(found[3].figure, 24);
    EXPECT_EQ(found[3].frame, (FrameKey{PageSide::Right, 1}));
    EXPECT_EQ(found[6].frame, (FrameKey{PageSide::Right, 0}));
    // The two errors are the title on the fold and the 24 dpi photo; 150 dpi is still a warning.
    EXPECT_EQ(errorCount(found), 2);

    // Without bleed the panned photo is fine; the title moved onto the front page's middle is too.
    album.settings.bleed.reset();
    auto centred = std::make_shared<Spread>(*cover);
    centred->cover.textPos.reset();
    // The new list is built before the assignment replaces the old one, so album.spreads[1] still
    // reads spread "a". It stays second, behind a cover, and so keeps the label "Spread 1".
    album.spreads = SpreadList(std::vector<SpreadRef>{centred, album.spreads[1]});
    const std::vector<Row> after = rows(check(album));
    EXPECT_EQ(after, (std::vector<Row>{{"Spread 1", "Photo 2", "resolution", "warning"},
                                       {"Spread 1", "Photo 3", "resolution", "error"}}));
}

// The cover's title against the safe zone: a safe zone a millimetre narrower than the title's
// distance from the front page's edge passes, one a millimetre wider is a warning.
TEST_F(PreflightTest, CoverTextNearTheTrimCrossesTheSafeZone)
{
    bundledfonts::load();
    Album album;
    album.settings = squareAlbum();
    auto cover = std::make_shared<Spread>();
    cover->id = "cover";
    cover->isCoverKey = true;
    cover->cover.title = "Wedding";
    cover->cover.textPos = Point{86, 50}; // near the front page's right edge
    album.spreads = SpreadList(std::vector<SpreadRef>{cover});

    // Done before the layout, so that the title is measured with the font settled.
    ensureCoverFont(cover->cover);
    const CoverGeometry g = coverGeometry(album.settings, cover->cover);
    // The 300 here has to equal check()'s default dpi, or the clearance measured below would
    // belong to a different canvas.
    const QSize canvas = coverPixelSize(cover->cover, album.settings, 300);
    const TitleBlockLayout layout = coverTitleLayout(cover->cover, canvas, 300, coverTitleMaxWidth(g, 300));
    // Starts as a null rectangle, which united() ignores, so the first line's bounds become the
    // box unchanged.
    QRectF box;
    for (const TitleLineShape& line : layout.lines)
        box = box.united(line.outline.boundingRect());
    const QRectF front = coverPixelRect(g.frontPage, 300);
    // The smallest of the four gaps decides. Pixels at 300 dpi become millimetres: a gap of 150
    // pixels is 150 / 300 * 25.4 = 12.7 mm.
    const double clearance =
        std::min({box.left() - front.left(), front.right() - box.right(), box.top() - front.top(), front.bottom() - box.bottom()})
        / 300 * 25.4;
    // Above 2 mm, the narrower safe zone below is still at least 1 mm. A clearance of 2.5 gives
    // zones of 1 and 3.
    ASSERT_GT(clearance, 2);

    album.settings.safeZone = std::floor(clearance) - 1;
    EXPECT_TRUE(check(album).empty());
    // Rounding down and adding one always lands beyond the clearance, even when that is a whole
    // number of millimetres.
    album.settings.safeZone = std::floor(clearance) + 1;
    const std::vector<PreflightFinding> found = check(album);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].severity, PreflightSeverity::Warning);
    EXPECT_EQ(found[0].element, QStringLiteral("Title"));
    EXPECT_TRUE(found[0].detail.startsWith(QStringLiteral("crosses the safe-zone line"))) << found[0].detail.toStdString();
}

} // namespace
