// The workspace's drawing of the active spread, checked at sample pixels: photos land where the
// renderer prints them, the empty-frame look, crease and safe area, Fit on resize, repaint after
// an undo, and the cover as the renderer draws it.
#include "cover/CoverGeometry.h"
#include "cover/NewCover.h"
#include "output/OutputFixtures.h"
#include "output/SpreadRenderer.h"
#include "support/SessionFixture.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoImages.h"
#include "ui/cover/CoverEditor.h"
#include "ui/spread/PrintResolutionMark.h"
#include "ui/spread/SpreadCanvas.h"
#include "ui/workspace/SpreadWorkspace.h"
#include "ui/spread/WorkspaceZoom.h"

#include <QApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Compares channel by channel and ignores alpha. With the default tolerance, red 220 matches 226
// but not 227; a difference in one channel is enough to fail.
bool near(QRgb a, QRgb b, int tolerance = 6)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Weighted brightness from 0 for black to 255 for white. The checks use it as an upper limit:
// below 252 means slightly tinted, below 200 clearly dark.
int grey(QRgb c)
{
    return qGray(c);
}

// Fixture for comparing the canvas with known pixels. A test usually calls open() to load an
// album, show() to build the workspace on it and settled() for a picture with the photos in place.
// Services are built from the members above them, and the workspace is destroyed before them.
class SpreadCanvasTest : public SessionFixture {
protected:
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    std::unique_ptr<SpreadWorkspace> workspace;

    static AlbumSettings settings12x8()
    {
        AlbumSettings s = albumSettings();
        s.margin = 10;
        return s;
    }

    // Loads the spreads as an album and waits for it, so that show() starts with the right active
    // spread. A failed ASSERT leaves this helper but not the test that called it.
    void open(std::vector<SpreadRef> spreads, std::vector<PhotoRef> photos, const AlbumSettings& settings = settings12x8())
    {
        Album album;
        album.settings = settings;
        album.spreads = SpreadList(std::move(spreads));
        album.photos = PhotoList(std::move(photos));
        const QFuture<void> loading = session.project().loadAlbum(album, QStringLiteral("proj_canvas"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return loading.isFinished(); }, 10000));
    }

    // Replaces any earlier workspace. The returned canvas belongs to the new one and is gone once
    // show() is called again.
    SpreadCanvas* show(QSize size = {1200, 700})
    {
        workspace = std::make_unique<SpreadWorkspace>(services);
        workspace->resize(size);
        workspace->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(workspace.get()));
        return workspace->canvas();
    }

    // The canvas once every picture it asked for has been decoded and prepared.
    QImage settled(SpreadCanvas* canvas)
    {
        // Each round paints first and checks afterwards, because painting is what requests the
        // pictures; checking first could find nothing pending and return a canvas without photos.
        // There are 400 rounds with 10 ms between them, so it gives up after four seconds or a
        // little more, with a failure and a null image.
        for (int i = 0; i < 400; ++i) {
            const QImage shot = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
            if (images.pendingDecodes() == 0 && canvas->picturesPending() == 0)
                return shot;
            QTest::qWait(10);
        }
        ADD_FAILURE() << "the canvas did not settle";
        return {};
    }
};

// Draws the same spread twice, on screen and through renderSpread, and compares the photos point
// by point. Crop, scale, rotation, mirroring and rounded corners are all in use, so an error in
// any of these steps moves pixels.
TEST_F(SpreadCanvasTest, PhotosLandWhereTheRendererPrintsThem)
{
    const QImage landscape = detailedPicture(600, 400);
    const QImage portrait = detailedPicture(300, 450);
    const PhotoRef wide = picturedPhoto("wide", landscape);
    const PhotoRef tall = picturedPhoto("tall", portrait);
    auto left = std::make_shared<Slot>(*frameAt("l-1", 8, 10, 60, 80, wide));
    left->crop = {20, -5};
    left->scale = 1.3;
    auto right = std::make_shared<Slot>(*frameAt("r-1", 20, 15, 60, 70, tall));
    right->rotation = 7;
    right->flipH = true;
    AlbumSettings settings = settings12x8();
    settings.cornerRadius = 12;
    open({spread({left}, {right, frameAt("r-2", 85, 80, 10, 12)})}, {wide, tall}, settings);
    SpreadCanvas* canvas = show();
    canvas->setShowNumbers(false);
    const QImage shot = settled(canvas);

    // The print is made at the resolution that matches the canvas zoom, so both pictures have the
    // same size in pixels and can be compared at equal positions. The size check below guards
    // this.
    const double dpi = workspacezoom::spreadDpi(canvas->zoom(), parseAlbumSize(settings.size));
    RenderPictures pictures;
    pictures.insert(*wide, landscape);
    pictures.insert(*tall, portrait);
    const QImage printed = renderSpread(*session.activeSpread(), settings, RenderOptions{dpi, false, std::nullopt}, pictures);
    const QRect drawn = canvas->drawingRect();
    ASSERT_EQ(drawn.size(), printed.size());
    // A spread is 800 pixels wide at zoom 1, so a zoom of 1.14 gives 912.
    EXPECT_EQ(drawn.width(), std::lround(800 * canvas->zoom()));

    // Every tenth pixel over the whole spread: photos, rounded corners, pages.
    int compared = 0, differing = 0;
    for (int y = 2; y < printed.height() - 2; y += 10)
        for (int x = 2; x < printed.width() - 2; x += 10) {
            // The screen adds its own marks (crease, safe area, empty frame) on the pages.
            const bool inPhoto = canvas->frameRect({PageSide::Left, 0}).contains(drawn.topLeft() + QPoint(x, y))
                                 || canvas->frameRect({PageSide::Right, 0}).contains(drawn.topLeft() + QPoint(x, y));
            if (!inPhoto)
                continue;
            ++compared;
            if (!near(shot.pixel(drawn.left() + x, drawn.top() + y), printed.pixel(x, y)))
                ++differing;
        }
    // Makes sure enough points fell inside the photos; with very few, the limit below would prove
    // little.
    EXPECT_GT(compared, 500);
    // Half a percent may differ, for example 5 points of 1000, which leaves room for smoothing
    // along slanted and rounded edges.
    EXPECT_LE(differing, compared / 200) << differing << " of " << compared << " sample points differ";
}

// A damaged photo's frame carries the damaged mark in its corner, the low-resolution mark
// beside it; each mark explains itself.
TEST_F(SpreadCanvasTest, ADamagedPhotoCarriesItsMarkInItsFrame)
{
    const QImage grey = solidPicture(600, 400, QColor(90, 90, 90));
    // The picture data is intact and just the flag is set, so the mark has to come from the flag
    // and not from decoding.
    auto damaged = std::make_shared<PoolPhoto>(*picturedPhoto("cut", grey));
    damaged->damaged = true;
    // Both frames are 80 % of a 12 inch page, 9.6 inches, so 600 pixels give 62.5 per inch. Both
    // photos therefore carry the low-resolution mark, and damage is the one difference between
    // them.
    const PhotoRef sound = picturedPhoto("sound", grey);
    open({spread({frameAt("l-1", 10, 10, 80, 80, damaged)}, {frameAt("r-1", 10, 10, 80, 80, sound)})}, {damaged, sound});
    SpreadCanvas* canvas = show();
    const QImage shot = settled(canvas);
    // Sends the tooltip event straight to the canvas and reads the text that results, with no
    // hovering and no delay.
    const auto tipAt = [&](QPointF point) {
        QHelpEvent help(QEvent::ToolTip, point.toPoint(), canvas->mapToGlobal(point.toPoint()));
        QApplication::sendEvent(canvas, &help);
        return QToolTip::text();
    };
    const QRectF onSound = printmark::markRect(canvas->frameRect({PageSide::Right, 0}), 1);
    const QRectF onDamaged = printmark::markRect(canvas->frameRect({PageSide::Left, 0}), 1);
    // Samples 3 pixels in from the mark's left edge at half height, where the icon does not cover
    // the background colour.
    const auto dangerRed = [&](const QRectF& mark) {
        const QColor c(shot.pixel(int(mark.left()) + 3, int(mark.center().y()))); // left of the icon
        return c.red() > 200 && c.green() < 110;
    };
    EXPECT_TRUE(dangerRed(onDamaged));
    EXPECT_FALSE(dangerRed(onSound)) << "a sound photo shows only its resolution mark there";
    // The sound photo is asked first, before the damage text has been shown in this test, so a
    // tooltip left over from the other mark cannot confuse the result.
    EXPECT_NE(tipAt(onSound.center()), QStringLiteral("This file is damaged: only part of the picture could be read"));
    EXPECT_EQ(tipAt(onDamaged.center()), QStringLiteral("This file is damaged: only part of the picture could be read"));
    // 600 pixels across 9.6 inches: the resolution mark moves one place to the left.
    EXPECT_TRUE(tipAt(printmark::markRect(canvas->frameRect({PageSide::Left, 0}), 1, 1).center())
                    .startsWith(QStringLiteral("Low resolution")));
}

TEST_F(SpreadCanvasTest, ShowsEmptyFramesCreaseAndSafeArea)
{
    open({spread({frameAt("l-1", 30, 30, 40, 40)}, {})}, {});
    SpreadCanvas* canvas = show();
    const QImage shot = settled(canvas);
    const QRect drawn = canvas->drawingRect();
    const QRgb white = qRgb(255, 255, 255);
    // Reads a pixel relative to the drawing's top left corner; fractions are cut off.
    auto at = [&](double x, double y) { return shot.pixel(drawn.left() + int(x), drawn.top() + int(y)); };

    // frameRect answers in canvas coordinates, so it is shifted to those of the drawing that at()
    // expects.
    const QRectF frame = canvas->frameRect({PageSide::Left, 0}).translated(-drawn.topLeft());
    EXPECT_LT(grey(at(frame.center().x(), frame.center().y())), 200) << "the plus sign";
    // A quarter of the frame away from the centre, the point is clear of the plus sign and shows
    // the tint alone.
    EXPECT_LT(grey(at(frame.center().x() + frame.width() / 4, frame.center().y() + frame.height() / 4)), 252)
        << "the frame is tinted";
    const double below = frame.center().y() + frame.height() / 4;
    // The outline can fall between two pixels, so the darkest of three neighbouring columns
    // counts. It is read below the middle of the side.
    EXPECT_LT(std::min({grey(at(frame.left() - 1, below)), grey(at(frame.left(), below)), grey(at(frame.left() + 1, below))}),
              220)
        << "outline";
    EXPECT_TRUE(near(at(frame.left() - 6, frame.center().y()), white, 1)) << "the page around it";

    const double half = drawn.width() / 2.0;
    EXPECT_LT(grey(at(half, drawn.height() / 2.0)), 245) << "the crease";
    // Six pixels to the side the paper is pure white again, so the crease is a narrow line and not
    // a wide shadow.
    EXPECT_TRUE(near(at(half - 6, drawn.height() / 2.0), white, 1));

    // The dashed safe area lies margin × zoom inside each page edge.
    const int inset = int(std::round(10 * drawn.width() / 800.0));
    // The inset is the margin at the drawing's scale: for a width of 912 it is 11.4, rounded to
    // 11. Along that row at least some points must be marked, and three pixels nearer the page
    // edge none may be.
    for (const double pageLeft : {0.0, half}) {
        int marked = 0, outside = 0, samples = 0;
        for (int x = int(pageLeft) + inset + 2; x < int(pageLeft + half) - inset - 2; ++x, ++samples) {
            marked += !near(at(x, inset), white, 8);
            outside += !near(at(x, inset - 3), white, 1);
        }
        // A dashed line has gaps, so more than a quarter of the samples is enough, where a solid
        // line would mark nearly all.
        EXPECT_GT(marked, samples / 4) << "page at " << pageLeft;
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(SpreadCanvasTest, FitsTheWorkspaceAsItResizes)
{
    open({spread({frameAt("l-1", 0, 0, 100, 100)}, {})}, {});
    SpreadCanvas* canvas = show({1000, 700});
    // 12 × 8 inch pages: the spread is three times as wide as high.
    EXPECT_DOUBLE_EQ(canvas->zoom(), 1.14); // min(910 / 800, 554 / 266.7) rounded
    // 800 × 1.14 is 912 and 266.7 × 1.14 is 304.
    EXPECT_EQ(canvas->drawingRect().size(), QSize(912, 304));
    // Now the width decides again: (600 - 90) / 800 is 0.6375, rounded to 0.64, and 800 × 0.64
    // gives the 512 expected below.
    workspace->resize(600, 500);
    QTest::qWait(0);
    EXPECT_DOUBLE_EQ(canvas->zoom(), 0.64);
    EXPECT_EQ(canvas->drawingRect().width(), 512);
    // The scroll area hides its bars a turn of the event loop later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !workspace->horizontalScrollBar()->isVisible(); }, 1000));
    EXPECT_FALSE(workspace->verticalScrollBar()->isVisible());
    // drawingRect is relative to the canvas, and the canvas sits somewhere in the viewport, so its
    // position is added before testing that the whole drawing is in view.
    EXPECT_TRUE(workspace->viewport()->rect().contains(canvas->drawingRect().translated(canvas->pos())));

    struct Case {
        QSize area;
        const char* size;
        double zoom;
    };
    // The smallest case gives 200 / 800 = 0.25, less than 150 / 266.7. The largest has a spread of
    // 20 inches in 800 pixels, 40 per inch, and 7.2 × 40 is 288, three times 96.
    const Case cases[] = {
        {{1000, 700}, "12x8", 1.14},
        {{10, 10}, "12x8", 0.25},       // never below the 200 × 150 pixels it keeps
        {{1000, 700}, "8x12", 0.92},    // tall pages: the height decides (554 / 600)
        {{20000, 20000}, "10x10", 7.2}, // 300 % of the printed size at most
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(workspacezoom::spreadFitZoom(c.area, parseAlbumSize(std::string_view(c.size))), c.zoom) << c.size;
    // The cover sheet of a 10 × 10 album is 22.75 × 10 inches at 30 pixels per inch.
    EXPECT_DOUBLE_EQ(workspacezoom::coverFitZoom({1000, 700}, 22.75, 10), 1.33);
    // The cover's limit is the same 288 pixels per inch, reached as 9.6 × 30. In the smaller area
    // above, 910 / 682.5 gives 1.33.
    EXPECT_DOUBLE_EQ(workspacezoom::coverFitZoom({100000, 100000}, 22.75, 10), 9.6);
}

// Checks that the canvas follows changes of the session by itself: the test never asks it to
// repaint beyond grabbing it.
TEST_F(SpreadCanvasTest, RepaintsAfterAnEditAndItsUndo)
{
    const PhotoRef red = picturedPhoto("red", solidPicture(300, 200, QColor(220, 30, 30)));
    open({spread({frameAt("l-1", 10, 10, 80, 80)}, {})}, {red});
    SpreadCanvas* canvas = show();
    // Samples 20 pixels right of and below the frame's centre, which misses the plus sign of an
    // empty frame and still lies inside the red photo.
    auto centre = [&] {
        const QImage shot = settled(canvas);
        return shot.pixel(canvas->frameRect({PageSide::Left, 0}).center().toPoint() + QPoint(20, 20));
    };
    const QRgb empty = centre();

    session.changeSpreads(SpreadList({spread({frameAt("l-1", 10, 10, 80, 80, red)}, {})}));
    EXPECT_TRUE(near(centre(), qRgb(220, 30, 30)));
    session.undo();
    // Tolerance 0: after the undo the point must be exactly the colour it had before the edit.
    EXPECT_TRUE(near(centre(), empty, 0));
    session.redo();
    EXPECT_TRUE(near(centre(), qRgb(220, 30, 30)));
}

// Compares the cover on screen with the renderer's own output, leaving out the places where the
// editor draws extra marks, then changes the cover and finally leaves it.
TEST_F(SpreadCanvasTest, ShowsTheCoverAsTheRendererDrawsIt)
{
    const QImage sea = halvesPicture(400, 300, QColor(20, 90, 200), QColor(240, 200, 40));
    const PhotoRef front = picturedPhoto("front", sea);
    AlbumSettings settings = squareAlbum();
    settings.margin = 10;
    auto cover = std::make_shared<Spread>(makeCover(settings));
    cover->cover.frontImage = front;
    cover->cover.backMode = "color";
    cover->cover.backColor = "#336633";
    cover->cover.grain = 0;
    open({cover, spread({}, {})}, {front}, settings);
    SpreadCanvas* canvas = show();
    // The condition grabs the canvas because painting starts the cover's drawing; isCoverShown
    // tells when the result is there.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            canvas->grab();
            return canvas->isCoverShown();
        },
        10000));
    QImage shot = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);

    RenderPictures pictures;
    pictures.insert(*front, sea);
    const QImage printed =
        renderSpread(*cover, settings, RenderOptions{workspacezoom::coverDpi(canvas->zoom()), false, std::nullopt}, pictures);
    QRect drawn = canvas->drawingRect();
    ASSERT_EQ(drawn.size(), printed.size());
    // The editor adds the dashed fold and trim lines and the labels along the top; the rest
    // is the print.
    const CoverGeometry sheet = coverGeometry(settings, cover->cover);
    const double dpi = workspacezoom::coverDpi(canvas->zoom());
    // and the region buttons over the photos.
    QList<QRect> controls;
    // Direct children alone are taken, because geometry() is relative to the parent and deeper
    // widgets would report positions in another coordinate system. Each rectangle grows by 2
    // pixels so that its edge is left out too.
    for (QWidget* control : canvas->coverEditor()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control->isVisible())
            controls << control->geometry().adjusted(-2, -2, 2, 2);
    const auto nearMark = [&](int x, int y) {
        for (const QRect& control : controls)
            if (control.contains(x, y))
                return true;
        // These four positions are in inches from the sheet's left edge; times dpi they become
        // pixel columns. Points less than 3 pixels from one of them are skipped.
        for (const double line : {sheet.spineRect.x, sheet.spineRect.x + sheet.spineRect.w, sheet.trimLeft, sheet.trimRight})
            if (std::abs(x - line * dpi) < 3)
                return true;
        return false;
    };
    int differing = 0, compared = 0;
    // Starting at row 24 leaves out the labels along the top.
    for (int y = 24; y < printed.height(); y += 7)
        for (int x = 1; x < printed.width(); x += 7) {
            if (nearMark(x, y))
                continue;
            ++compared;
            differing += !near(shot.pixel(drawn.left() + x, drawn.top() + y), printed.pixel(x, y));
        }
    // At most 0.2 % may differ, for example 10 points of 5000, a stricter limit than for the
    // turned photos of a spread.
    EXPECT_LE(differing, compared / 500) << differing << " of " << compared;

    // A change of the cover draws it again.
    auto greener = std::make_shared<Spread>(*cover);
    // The change is made on a copy, so the cover the session already holds stays as it was and the
    // canvas is given a different ref to notice.
    greener->cover.backColor = "#00ff00";
    session.changeSpreads(SpreadList({greener, session.spreads()[1]}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->isCoverShown(); }, 10000));
    shot = canvas->grab().toImage();
    drawn = canvas->drawingRect();
    // An eighth of the way across lies on the back cover, which is plain colour here, and row 4 is
    // close to the top edge.
    EXPECT_TRUE(near(shot.pixel(drawn.left() + drawn.width() / 8, drawn.top() + 4), qRgb(0, 255, 0)));

    // The next spread shows its pages.
    session.setActiveIndex(1);
    // Checked without waiting: the cover must be gone as soon as the active index changes, and the
    // width follows the 800-pixel spread again instead of the cover sheet.
    EXPECT_FALSE(canvas->isCoverShown());
    EXPECT_EQ(canvas->drawingRect().width(), std::lround(800 * canvas->zoom()));
}

} // namespace
