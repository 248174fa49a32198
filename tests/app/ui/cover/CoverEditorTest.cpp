// The cover editor driven as a person does: snapping of the title and the logo, the logo's
// resize handle, a pan that is not a click, dropped files, and the sheet drawn where the
// renderer prints it.
#include "cover/NewCover.h"
#include "output/OutputFixtures.h"
#include "output/SpreadRenderer.h"
#include "support/SessionFixture.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoImages.h"
#include "ui/cover/CoverDrops.h"
#include "ui/cover/CoverEditor.h"
#include "ui/cover/CoverSnap.h"
#include "ui/spread/SpreadCanvas.h"
#include "ui/workspace/SpreadWorkspace.h"
#include "ui/spread/WorkspaceZoom.h"
#include "ui/workspace/ZoomBar.h"

#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Loads a prepared cover as the first spread of an album, opens a workspace on it and sends mouse
// or drop events to the editor. Edits travel from the editor into the session, and the tests read
// them back through stored(). The drawing tests instead grab the editor and compare it with
// renderSpread() output, scaled by the ratio of the two resolutions. open() has to come before any
// use of the workspace, and the editor it returns belongs to that workspace, so the pointer dies
// with it.
class CoverEditorTest : public SessionFixture {
protected:
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    // Declared last so that it is destroyed first, while the services, view state and images it
    // works with still exist.
    std::unique_ptr<SpreadWorkspace> workspace;

    SpreadRef coverOf(const std::function<void(CoverFields&)>& change)
    {
        auto cover = std::make_shared<Spread>(makeCover(squareAlbum()));
        // Grain is cleared before `change` runs, so the tests start from flat colours yet can
        // still set it themselves.
        cover->cover.grain = 0;
        change(cover->cover);
        return cover;
    }

    CoverEditor* open(const SpreadRef& cover, std::vector<PhotoRef> photos = {}, const AlbumSettings& settings = squareAlbum())
    {
        Album album;
        album.settings = settings;
        album.spreads = SpreadList({cover, std::make_shared<Spread>()});
        album.photos = PhotoList(std::move(photos));
        const QFuture<void> loading = session.project().loadAlbum(album, QStringLiteral("proj_cover"));
        // The load is asynchronous. Only after it has finished can index 0 be made active, and the
        // workspace is built once the cover is the active spread.
        EXPECT_TRUE(QTest::qWaitFor([&] { return loading.isFinished(); }, 10000));
        session.setActiveIndex(0);
        workspace = std::make_unique<SpreadWorkspace>(services);
        workspace->resize(1400, 800);
        workspace->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(workspace.get()));
        CoverEditor* editor = workspace->coverEditor();
        // Waits for the canvas to show the cover, so that the rectangles the tests ask of the
        // editor belong to a laid out sheet.
        EXPECT_TRUE(QTest::qWaitFor([&] { return workspace->canvas()->isCoverShown(); }, 10000));
        return editor;
    }

    // Looks up the active spread on every call, so a test sees the state after its latest edit.
    // The reference should not be kept across edits.
    const CoverFields& stored() const { return session.activeSpread()->cover; }

    // Drags from `from` by `by` in small steps, as a hand does.
    static void drag(QWidget* widget, QPoint from, QPoint by)
    {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        // Multiplying before dividing makes the fourth move land exactly on from + by, where the
        // button is released. A drag of 40 moves through 10, 20, 30 and 40.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(widget, from + by * step / 4);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, from + by);
    }
};

TEST(CoverSnapTest, TakesTheNearestCandidateStrictlyInsideTheThreshold)
{
    const CoverGeometry g = coverGeometry(std::optional<std::string>("10x10"));
    CoverFields cover;
    cover.logoPos = Point{25, 40};
    cover.textPos = Point{75, 70};
    // The geometry is in inches while item positions are percentages of the sheet, so each page
    // centre is divided by the sheet's width and multiplied by 100.
    const double frontX = (g.frontPage.x + g.frontPage.w / 2) / g.W * 100;
    const double backX = (g.backPage.x + g.backPage.w / 2) / g.W * 100;
    struct Case {
        CoverItem item;
        Point raw;
        Point expected;
        bool guideX, guideY;
    };
    // The limit is 1.6 percentage points on each axis separately. In the second case x is 1.61
    // from the front page's centre and stays, while y at 51.59 is 1.59 from the middle and snaps
    // to 50. The last case snaps to the middle of the sheet, 0.7 away.
    const Case cases[] = {
        {CoverItem::Title, {frontX + 1.0, 41.2}, {frontX, 40}, true, true},           // level with the logo
        {CoverItem::Title, {frontX + 1.61, 51.59}, {frontX + 1.61, 50}, false, true}, // beyond 1.6 is not a snap
        {CoverItem::Title, {30, 65}, {30, 65}, false, false},
        {CoverItem::Logo, {backX - 0.5, 69}, {backX, 70}, true, true}, // level with the title
        {CoverItem::Logo, {50.7, 10}, {50, 10}, true, false},
    };
    for (const Case& c : cases) {
        const CoverSnap snap = snapCoverItem(c.item, c.raw, cover, g);
        // The tight tolerance also covers the axes that do not snap: their raw value has to come
        // back unchanged.
        EXPECT_NEAR(snap.position.x, c.expected.x, 1e-9) << c.raw.x;
        EXPECT_NEAR(snap.position.y, c.expected.y, 1e-9) << c.raw.y;
        // A guide is expected exactly on the axes that snapped, so one item can have a guide on
        // one axis and none on the other.
        EXPECT_EQ(snap.guideX.has_value(), c.guideX) << c.raw.x;
        EXPECT_EQ(snap.guideY.has_value(), c.guideY) << c.raw.y;
    }
}

TEST_F(CoverEditorTest, DraggingTheTitleNearTheLogosHeightSnapsItLevel)
{
    CoverEditor* editor = open(coverOf([](CoverFields& c) {
        c.logoPos = Point{25, 40};
        c.textPos = Point{75, 70};
        c.title = "Summer";
    }));
    const QRectF title = editor->titleRect();
    ASSERT_FALSE(title.isEmpty());
    const QPoint from = title.center().toPoint();
    // 29.3 % of the height upwards lands 0.7 % below the logo's height.
    const int up = int(std::lround(0.293 * editor->height()));
    // From 70 % the title arrives near 40.7 %, inside the 1.6 limit. Rounding to a whole pixel
    // moves that by at most 0.1 % on a 500 pixel high editor, so the snap still takes hold and the
    // stored value can be compared with exactly 40.
    drag(editor, from, QPoint(0, -up));
    ASSERT_TRUE(stored().textPos);
    EXPECT_DOUBLE_EQ(stored().textPos->y, 40);
    // One undoable step.
    session.undo();
    // One undo has to take back all four moves of drag(), so the moves must not leave history
    // entries of their own.
    EXPECT_DOUBLE_EQ(stored().textPos->y, 70);
}

TEST_F(CoverEditorTest, TheLogoHandleReachesSixTimesAndStoresTwoDecimals)
{
    const PhotoRef logo = picturedPhoto("logo", halvesPicture(200, 200, Qt::red, Qt::blue));
    CoverEditor* editor = open(coverOf([&](CoverFields& c) { c.logo = logo; }), {logo});
    auto* handle = editor->findChild<QToolButton*>(QStringLiteral("coverResizeLogo"));
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->accessibleName(), QStringLiteral("Drag to resize the logo"));
    // Hovering the logo is what brings up its handle, so the pointer goes there before the handle
    // is used.
    QTest::mouseMove(editor, editor->logoRect().center().toPoint());
    ASSERT_TRUE(handle->isVisible());

    // This width is the unit of the drag: moving the handle by one whole width adds 1 to the
    // scale.
    const double base = editor->logoRect().width(); // at scale 1
    const QPoint grip = handle->rect().center();
    // 1.337 × base further: 2.337, stored as 2.34.
    const int step = int(std::lround(1.337 * base));
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // The pointer also moves down by half the step, yet the expected scale below uses the
    // horizontal distance alone.
    QTest::mouseMove(handle, grip + QPoint(step, step / 2));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(step, step / 2));
    ASSERT_TRUE(stored().logoScale);
    // Computed from the whole pixels really moved rather than from 1.337. With a width of 100 the
    // step is 134, which gives 1 + 1.34 = 2.34.
    EXPECT_NEAR(*stored().logoScale, std::round((1 + step / base) * 100) / 100, 1e-9);
    EXPECT_DOUBLE_EQ(*stored().logoScale * 100, std::round(*stored().logoScale * 100));

    // The logo has grown, so the pointer is brought to its new centre and the grip is read again
    // before the second drag.
    QTest::mouseMove(editor, editor->logoRect().center().toPoint());
    const QPoint again = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, again);
    // Ten more widths would take the scale to about 12.3, far enough past the limit to show that
    // it stops at 6.
    QTest::mouseMove(handle, again + QPoint(int(base * 10), 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, again + QPoint(int(base * 10), 0));
    EXPECT_DOUBLE_EQ(*stored().logoScale, 6);

    auto* remove = editor->findChild<QToolButton*>(QStringLiteral("coverRemoveLogo"));
    QTest::mouseMove(editor, editor->logoRect().center().toPoint());
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_FALSE(stored().logo);
}

TEST_F(CoverEditorTest, APanIsNotAClickButAStillPressIs)
{
    const PhotoRef wide = picturedPhoto("wide", halvesPicture(600, 300, Qt::darkGreen, Qt::yellow));
    const PhotoRef other = picturedPhoto("other", halvesPicture(300, 300, Qt::red, Qt::blue));
    CoverEditor* editor = open(coverOf([&](CoverFields& c) { c.frontImage = wide; }), {wide, other});
    // A click places the selected pool photo, so this selection makes a pan mistaken for a click
    // visible as a changed front image.
    session.setPoolSelection({other});
    const QPoint inFront = editor->regionRect(CoverSide::Front).center().toPoint() + QPoint(0, -60);

    drag(editor, inFront, QPoint(40, 0));
    // The photo is still the same one after the release, and the selection further down is
    // untouched, so the drag was not taken for a click.
    EXPECT_EQ(stored().frontImage, wide);
    ASSERT_TRUE(stored().frontCrop);
    // The photo is twice as wide as it is high, which leaves it room to slide sideways on the
    // page.
    EXPECT_GT(stored().frontCrop->x, 0); // moved right, within the photo's slack
    EXPECT_EQ(session.poolSelection().size(), 1);

    // The same spot pressed without moving does replace the photo, so it is the movement and not
    // the position that made the difference.
    QTest::mouseClick(editor, Qt::LeftButton, {}, inFront);
    EXPECT_EQ(stored().frontImage, other);
}

TEST_F(CoverEditorTest, TwoFilesDroppedOnTheBackGoToTheFrontAndTheBack)
{
    const PhotoRef first = picturedPhoto("first", halvesPicture(300, 200, Qt::red, Qt::blue));
    const PhotoRef second = picturedPhoto("second", halvesPicture(300, 200, Qt::green, Qt::blue));
    CoverEditor* editor = open(coverOf([](CoverFields&) {}));
    QList<PhotoFile> imported;
    // Stands in for the real import: it records the files and answers at once with two prepared
    // photos, in the order the drop should use them.
    editor->drops().setImporter([&](const QList<PhotoFile>& files) {
        imported = files;
        return QtFuture::makeReadyFuture(QList<PhotoRef>{first, second});
    });
    QTemporaryDir dir;
    QList<QUrl> urls;
    for (const QString& name : {QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The importer above returns finished photos, so a few bytes of text are enough as
        // contents.
        file.write("jpeg");
        urls << QUrl::fromLocalFile(file.fileName());
    }
    QMimeData data;
    data.setUrls(urls);
    const QPointF onBack = editor->regionRect(CoverSide::Back).center();
    // The events hold only a pointer to `data`, which therefore has to outlive both. They are sent
    // straight to the editor, enter before drop, as in a real drag.
    QDragEnterEvent enter(onBack.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(editor, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(onBack, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(editor, &drop);
    // The photos are placed once the import's future has been handled, so the test waits for the
    // back image instead of checking right after the drop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stored().backImage != nullptr; }, 5000));
    EXPECT_EQ(imported.size(), 2);
    // Although both files were dropped on the back, the first goes to the front and the second to
    // the back.
    EXPECT_EQ(stored().frontImage, first);
    EXPECT_EQ(stored().backImage, second);
    // Placing a photo on the back also has to put that side into photo mode.
    EXPECT_EQ(stored().backModeOr(), "photo");
}

// The centre of `image`'s pixels weighted by how strongly `weight` picks them (antialiased
// edges count in part, so the centre does not depend on the resolution).
std::optional<QPointF> centreOf(const QImage& image, const QRect& area, const std::function<double(QRgb)>& weight)
{
    double x = 0, y = 0, total = 0;
    // The area is clipped to the image, so a rectangle reaching past the edges is allowed. QRect's
    // bottom() and right() are inclusive, hence the <=.
    for (int row = std::max(0, area.top()); row <= std::min(image.height() - 1, area.bottom()); ++row)
        for (int column = std::max(0, area.left()); column <= std::min(image.width() - 1, area.right()); ++column) {
            const double w = weight(image.pixel(column, row));
            // Half a pixel is added to measure from pixel centres, which lets the result scale
            // with the resolution. Two equally weighted columns give 1 and four give 2, whereas
            // plain indices would give 0.5 and 1.5.
            x += (column + 0.5) * w;
            y += (row + 0.5) * w;
            total += w;
        }
    // Too little weight counts as not found, which also keeps the division below away from zero.
    if (total < 1)
        return std::nullopt;
    return QPointF(x / total, y / total);
}

TEST_F(CoverEditorTest, TheTitleAndTheLogoLandWhereTheExportPrintsThem)
{
    // Both halves are red, so the centre of the red pixels is the centre of the logo.
    const QImage mark = halvesPicture(240, 160, Qt::red, Qt::red);
    const PhotoRef logo = picturedPhoto("logo", mark);
    CoverEditor* editor = open(coverOf([&](CoverFields& c) {
                                   c.logo = logo;
                                   c.logoPos = Point{27, 38};
                                   c.logoScale = 1.3;
                                   c.textPos = Point{71, 61};
                                   c.title = "Harbour Lights";
                                   c.eventName = "Lisbon";
                                   // The title is pure green and the logo pure red, so each can be
                                   // found by colour alone. The grey #202020 has equal channels
                                   // and weighs nothing for either.
                                   c.textColor = std::optional<std::string>("#00ff00");
                                   c.backMode = "color";
                                   c.backColor = "#202020";
                                   c.spineMode = "color";
                               }),
                               {logo});
    workspace->setPrintShare(0.5); // 48 pixels per inch
    // Read after the zoom is set, because the scale factor used below depends on it.
    const double editorDpi = editor->pixelsPerInch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->canvas()->isCoverShown(); }, 10000));
    QImage shot;
    // The weight is how far a channel leads the stronger of the other two: 200,40,60 gives 140 for
    // red, and whites and greys give 0.
    const auto isRed = [](QRgb c) { return double(std::max(0, qRed(c) - std::max(qGreen(c), qBlue(c)))); };
    const auto isGreen = [](QRgb c) { return double(std::max(0, qGreen(c) - std::max(qRed(c), qBlue(c)))); };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The logo is decoded in the background, so the editor is grabbed again until some red
            // shows. `shot` keeps the last grab for the comparison.
            shot = editor->grab().toImage().convertToFormat(QImage::Format_RGB32);
            return centreOf(shot, shot.rect(), isRed).has_value();
        },
        10000));

    RenderPictures pictures;
    pictures.insert(*logo, mark);
    const double printDpi = 100;
    const QImage printed =
        renderSpread(*session.activeSpread(), squareAlbum(), RenderOptions{printDpi, false, std::nullopt}, pictures)
            .convertToFormat(QImage::Format_RGB32);
    // Converts print pixels to editor pixels. At 48 and 100 pixels per inch it is 0.48, so a
    // centre printed at 1000 has to show at 480, give or take one pixel.
    const double k = editorDpi / printDpi;
    for (const auto& [name, match] :
         {std::pair{"logo", std::function<double(QRgb)>(isRed)}, std::pair{"title", std::function<double(QRgb)>(isGreen)}}) {
        const auto printedCentre = centreOf(printed, printed.rect(), match);
        const auto shownCentre = centreOf(shot, shot.rect(), match);
        ASSERT_TRUE(printedCentre && shownCentre) << name;
        EXPECT_NEAR(shownCentre->x(), printedCentre->x() * k, 1.0) << name;
        EXPECT_NEAR(shownCentre->y(), printedCentre->y() * k, 1.0) << name;
    }
}

// The bounding box of the pixels `weight` picks strongly.
QRectF inkBox(const QImage& image, const std::function<double(QRgb)>& weight)
{
    // Starts empty and stays so when nothing matches, which the caller uses to keep waiting. Each
    // match adds a full 1 x 1 square, so columns 3 to 5 give a left of 3 and a right of 6, edges
    // that scale with the resolution. Weights of 100 or less, such as faint antialiased edges, are
    // left out.
    QRectF box;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column)
            if (weight(image.pixel(column, row)) > 100)
                box |= QRectF(column, row, 1, 1);
    return box;
}

// A 12 × 12 album's default cover: a long title wraps inside the front page, capitals sit on
// the anchor, and the editor shows the block where the export prints it.
TEST_F(CoverEditorTest, TheTitleBlockWrapsInsideTheFrontPageAndPrintsWhereItShows)
{
    AlbumSettings settings = squareAlbum("Alvarez Wedding Celebration 2026");
    settings.size = "12x12";
    const CoverGeometry g = coverGeometry(settings.size);
    const auto isGreen = [](QRgb c) { return double(std::max(0, qGreen(c) - std::max(qRed(c), qBlue(c)))); };
    struct Case {
        const char* title;
        bool wraps;
    };
    for (const Case& c : {Case{"Alvarez Wedding Celebration 2026", true}, Case{"HARBOUR LIGHTS", false}}) {
        SCOPED_TRACE(c.title);
        auto cover = std::make_shared<Spread>(makeCover(settings));
        cover->cover.title = c.title;
        // Without grain or shadow, and with the back and spine in neutral grey, strong green in
        // the picture means the title's ink.
        cover->cover.grain = 0;
        cover->cover.textColor = std::optional<std::string>("#00ff00");
        cover->cover.shadowEnabled = false;
        cover->cover.backMode = "color";
        cover->cover.backColor = "#202020";
        cover->cover.spineColor = "#202020";
        cover->cover.spineMode = "color";
        CoverEditor* editor = open(cover, {}, settings);
        workspace->setPrintShare(0.5);
        QImage shot;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                shot = editor->grab().toImage().convertToFormat(QImage::Format_RGB32);
                return !inkBox(shot, isGreen).isEmpty();
            },
            10000));
        const double printDpi = 100;
        const QImage printed =
            renderSpread(*session.activeSpread(), settings, RenderOptions{printDpi, false, std::nullopt}, RenderPictures())
                .convertToFormat(QImage::Format_RGB32);
        const QRectF ink = inkBox(printed, isGreen);
        // The page rectangle in inches, times 100, gives print pixels comparable with the ink box.
        const QRectF front(g.frontPage.x * printDpi, g.frontPage.y * printDpi, g.frontPage.w * printDpi,
                           g.frontPage.h * printDpi);
        EXPECT_TRUE(front.contains(ink)) << "ink from " << ink.left() << " to " << ink.right() << ", page from " << front.left()
                                         << " to " << front.right();
        // Tells one line from several. On a sheet printed 1200 pixels high the title size is 102,
        // so ink taller than 153 counts as wrapped.
        const double titleSize = 0.085 * printed.height();
        EXPECT_EQ(ink.height() > 1.5 * titleSize, c.wraps) << ink.height();
        if (!c.wraps) {
            // Checked only for the capitals: they have no descenders, so the middle of the ink is
            // the middle of the letters. The tolerance is 6 pixels on a height of 1200.
            const double anchorY = session.activeSpread()->cover.textPosOr().y / 100 * printed.height();
            EXPECT_NEAR(ink.center().y(), anchorY, 0.005 * printed.height()) << "capitals centred on the anchor";
        }
        const double k = editor->pixelsPerInch() / printDpi;
        const QRectF shown = inkBox(shot, isGreen);
        // The margin is wider than for the centres above, because the box edges fall on whole
        // pixels in both pictures before they are compared.
        EXPECT_NEAR(shown.left(), ink.left() * k, 1.5);
        EXPECT_NEAR(shown.right(), ink.right() * k, 1.5);
        EXPECT_NEAR(shown.top(), ink.top() * k, 1.5);
        EXPECT_NEAR(shown.bottom(), ink.bottom() * k, 1.5);
        // Destroys this round's editor before the next open() loads another album into the session
        // it was showing. `editor` must not be used after this.
        workspace.reset();
    }
}

TEST_F(CoverEditorTest, TheZoomBarFitsTheCoverAndRegionButtonsCarryTheirTitles)
{
    const PhotoRef front = picturedPhoto("front", halvesPicture(300, 200, Qt::red, Qt::blue));
    CoverEditor* editor = open(coverOf([&](CoverFields& c) { c.frontImage = front; }), {front});
    auto* fit = workspace->zoomBar()->findChild<QPushButton*>(QStringLiteral("zoomBarFit"));
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->toolTip(), QStringLiteral("Fit cover to screen"));
    auto* bar = editor->findChild<QWidget*>(QStringLiteral("coverFrontBar"));
    ASSERT_TRUE(bar && bar->isVisible());
    EXPECT_FALSE(editor->findChild<QWidget*>(QStringLiteral("coverBackBar"))->isVisible()); // no back photo
    for (const char* title : {"Move photo", "Drag to swap cover photos", "Zoom photo in", "Zoom photo out",
                              "Rotate left 1 degree", "Rotate right 1 degree", "Remove photo"})
        EXPECT_TRUE(bar->findChild<QToolButton*>(QString::fromLatin1(title))) << title;
    // The photo has not been zoomed yet, so zooming out is unavailable. This has to be checked
    // before the click on zoom in below.
    EXPECT_FALSE(bar->findChild<QToolButton*>(QStringLiteral("Zoom photo out"))->isEnabled());
    QTest::mouseClick(bar->findChild<QToolButton*>(QStringLiteral("Zoom photo in")), Qt::LeftButton);
    // One click brings the scale to 1.1. The tolerance allows for floating point, as 1.1 has no
    // exact binary value.
    EXPECT_NEAR(stored().frontScaleOr(), 1.1, 1e-9);
    // Buttons are looked up by object name, which here equals their title, so renaming one breaks
    // the lookup. Removal comes last because the other buttons act on the photo.
    QTest::mouseClick(bar->findChild<QToolButton*>(QStringLiteral("Remove photo")), Qt::LeftButton);
    EXPECT_FALSE(stored().frontImage);
}

} // namespace
