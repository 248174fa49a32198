// The spread editor for looking at and timing, not a check: a spread of twelve photographs
// with a group selection being dragged onto a snap guide, and a single frame with its photo
// toolbar, in both themes, written to /tmp/shots; and the time a pointer movement of a
// dragged frame takes over 24 frames of 1400-pixel pictures, printed. Run with
// --gtest_also_run_disabled_tests.
#include "support/SessionFixture.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/spread/SpreadCanvas.h"
#include "ui/workspace/SpreadWorkspace.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImageReader>

#include <algorithm>
#include <ctime>
#include <tuple>

using namespace quillory;
using namespace quillory::testing;

namespace {

// The photographs are read from this folder of the machine that runs the tests. If one cannot be
// read, photoFromFile returns null and the test stops at its first ASSERT.
const QString kNature = QStringLiteral("/usr/share/backgrounds/mate/nature/");
const char* const kPhotos[] = {"Aqua.jpg",     "Blinds.jpg",    "Dune.jpg",  "FreshFlower.jpg", "Garden.jpg", "GreenMeadow.jpg",
                               "LadyBird.jpg", "RainDrops.jpg", "Storm.jpg", "TwoWings.jpg",    "Wood.jpg",   "YellowFlower.jpg"};

// A photo shown from a display copy of at most `longSide` pixels.
PhotoRef photoFromFile(const QString& path, const std::string& id, int longSide)
{
    // QImageReader takes the size from the file's header, so a missing or unreadable picture is
    // turned away as null before anything is decoded.
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid())
        return nullptr;
    // The scaled size has to be set before read() to take effect. A picture of 1920 × 1080 with
    // longSide 1400 becomes 1400 × 787.
    reader.setScaledSize(size.scaled(longSide, longSide, Qt::KeepAspectRatio));
    const QImage display = reader.read();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    display.save(&buffer, "JPEG", 88);
    auto photo = std::make_shared<PoolPhoto>();
    photo->id = id;
    photo->name = QFileInfo(path).fileName().toStdString();
    // The ratio comes from the original size, because the scaled one is rounded to whole pixels:
    // 1920 / 1080 is 1.7778, but 1400 / 787 is 1.7789.
    photo->aspectRatio = double(size.width()) / size.height();
    photo->displayBlob = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    photo->displayReady = true;
    return photo;
}

// `columns` × `rows` frames per page inside margins of 5 × 7.5 percent with gaps of 2.5 × 3.75.
SpreadRef gridSpread(const std::vector<PhotoRef>& photos, int columns, int rows)
{
    auto spread = std::make_shared<Spread>();
    spread->id = "s1";
    // The margins on both sides and the gaps between frames are taken off before dividing. Three
    // columns and two rows give w = (90 - 5) / 3 = 28.33 and h = (85 - 3.75) / 2 = 40.625. Both
    // counts must be at least 1.
    const double w = (90 - 2.5 * (columns - 1)) / columns;
    const double h = (85 - 3.75 * (rows - 1)) / rows;
    // The counter runs on from the left page to the right one. A 3 × 2 grid thus shows each of
    // twelve photos once, and a 4 × 3 grid repeats them for its 24 frames. An empty photo list
    // would make the modulo below divide by zero.
    std::size_t next = 0;
    for (const PageSide side : kPageSides)
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                auto frame = std::make_shared<Slot>();
                // Frames are pushed row by row, so the number in the id equals the frame's index
                // on its page.
                frame->id = (side == PageSide::Right ? "r-" : "l-") + std::to_string(r * columns + c);
                frame->x = 5 + c * (w + 2.5);
                frame->y = 7.5 + r * (h + 3.75);
                frame->w = w;
                frame->h = h;
                frame->image = photos[next++ % photos.size()];
                spread->page(side).push_back(frame);
            }
    return spread;
}

// Both grid tests call openGrid for a shown workspace, turn page percentages into pointer
// positions with at(), and call settle before a picture or a measurement that needs the photos
// decoded. The members are initialised in the order declared, so images and viewState must stay
// above services, which is built from them.
class SpreadEditorShots : public SessionFixture {
protected:
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};

    // Returns null when a photo cannot be read, the album does not load in time or the window is
    // not exposed. On success the caller owns the workspace handed back through the reference, and
    // the canvas returned belongs to it.
    SpreadCanvas* openGrid(SpreadWorkspace*& workspace, int columns, int rows, int longSide)
    {
        std::vector<PhotoRef> photos;
        int n = 0;
        for (const char* name : kPhotos)
            photos.push_back(
                photoFromFile(kNature + QLatin1String(name), std::string("p").append(std::to_string(n++)), longSide));
        for (const PhotoRef& p : photos)
            if (!p)
                return nullptr;
        AlbumSettings settings = albumSettings("Provence");
        // On 12 × 8 inch pages these come to the percentages gridSpread lays out with, so the
        // frames already sit on the margin and gap lines that a drag snaps to.
        settings.margin = 20;
        settings.gap = 10;
        settings.cornerRadius = 4;
        Album album;
        album.settings = settings;
        album.spreads = SpreadList({gridSpread(photos, columns, rows)});
        album.photos = PhotoList(photos);
        // Loading finishes asynchronously; qWaitFor keeps the event loop running meanwhile and
        // gives up after ten seconds.
        const QFuture<void> loading = session.project().loadAlbum(album, QStringLiteral("proj_editor_shots"));
        if (!QTest::qWaitFor([&] { return loading.isFinished(); }, 10000))
            return nullptr;
        theme::loadBundledFonts();
        workspace = new SpreadWorkspace(services);
        workspace->canvas()->enableEditing(services);
        workspace->resize(1280, 760);
        workspace->show();
        if (!QTest::qWaitForWindowExposed(workspace))
            return nullptr;
        return workspace->canvas();
    }

    // Each poll paints the canvas first and then reads both counters, so pictures that a paint
    // still finds missing keep the wait going. A timeout after 20 seconds is recorded as a
    // failure, but the test goes on.
    void settle(SpreadCanvas* canvas)
    {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                canvas->grab();
                return images.pendingDecodes() == 0 && canvas->picturesPending() == 0;
            },
            20000));
    }

    // Each page is half of the drawing rectangle. With a rectangle of 1000 × 400 at the origin,
    // (right, 20, 30) gives x = 500 + 100 = 600 and y = 120. The result holds only for the current
    // window size, so call it after the workspace is shown.
    static QPoint at(SpreadCanvas* canvas, bool right, double x, double y)
    {
        const QRectF s(canvas->drawingRect());
        return QPointF(s.left() + (right ? s.width() / 2 : 0) + x / 100 * s.width() / 2, s.top() + y / 100 * s.height())
            .toPoint();
    }
};

TEST_F(SpreadEditorShots, DISABLED_GroupDragAndToolbar)
{
    SpreadWorkspace* workspace = nullptr;
    SpreadCanvas* canvas = openGrid(workspace, 3, 2, 1400);
    ASSERT_NE(canvas, nullptr);
    // As a local, the workspace is destroyed before the fixture's services it was built with.
    std::unique_ptr<SpreadWorkspace> owner(workspace);
    // Saving a pixmap does not create missing folders.
    QDir().mkpath(QStringLiteral("/tmp/shots"));
    for (const ThemeName theme : {ThemeName::Light, ThemeName::Dark}) {
        // The session can only toggle, so the theme is compared first; an unconditional toggle
        // could end on the wrong one.
        if (session.theme() != theme)
            session.toggleTheme();
        qApp->setStyleSheet(theme::styleSheet(theme));
        const QString suffix = theme == ThemeName::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        // Two frames of the left page's lower row, dragged until the group snaps.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at(canvas, false, 15, 70));
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, at(canvas, false, 45, 70));
        settle(canvas);
        // The press lands inside the second selected frame without Ctrl, so it takes hold of the
        // group. Six steps bring the pointer 54 pixels right and 18 up.
        const QPoint grab = at(canvas, false, 45, 70);
        QTest::mousePress(canvas, Qt::LeftButton, {}, grab);
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(canvas, grab + QPoint(step * 9, -step * 3));
        // The button is still down here, so the picture shows the drag under way.
        settle(canvas);
        workspace->grab().save(QStringLiteral("/tmp/shots/editor-group-drag-%1.png").arg(suffix));
        // Escape goes out while the button is held, and the release is back at the starting point,
        // not where the pointer had got to.
        QTest::keyClick(canvas, Qt::Key_Escape);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, grab);

        // A single frame resized by its south-east handle, and a box selection under way.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at(canvas, true, 20, 30));
        // The click at (20, 30) fell in the first column and row, which is index 0 of the right
        // page.
        const QRectF frame = canvas->frameRect({PageSide::Right, 0});
        const QPoint corner = frame.bottomRight().toPoint();
        QTest::mousePress(canvas, Qt::LeftButton, {}, corner);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(canvas, corner + QPoint(step * 8, step * 5));
        workspace->grab().save(QStringLiteral("/tmp/shots/editor-resize-%1.png").arg(suffix));
        QTest::keyClick(canvas, Qt::Key_Escape);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, corner);
        // (2, 4) lies in the margin, before the first frame at (5, 7.5), so the press hits the
        // page background and starts a box.
        const QPoint from = at(canvas, false, 2, 4);
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(canvas, from + QPoint(step * 80, step * 40));
        workspace->grab().save(QStringLiteral("/tmp/shots/editor-box-%1.png").arg(suffix));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(400, 200));
        QTest::keyClick(canvas, Qt::Key_Escape);
        // A finished box selection can open the layout picker, which must not appear in the
        // toolbar picture.
        session.layout().closeLayoutPicker();

        // One frame of the right page with its toolbar.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at(canvas, true, 50, 70));
        // The pointer stays within the clicked frame; the toolbar hides once the pointer leaves
        // it.
        QTest::mouseMove(canvas, at(canvas, true, 52, 72));
        settle(canvas);
        workspace->grab().save(QStringLiteral("/tmp/shots/editor-toolbar-%1.png").arg(suffix));
        QTest::keyClick(canvas, Qt::Key_Escape);
    }
}

TEST_F(SpreadEditorShots, DISABLED_EmptyFramesLowResolutionAndDamage)
{
    // A 500-pixel photograph over a whole page prints far below 200 dpi; both photos' files
    // are damaged, so the small one shows the two marks side by side.
    PhotoRef small = photoFromFile(kNature + QStringLiteral("Garden.jpg"), "small", 500);
    PhotoRef fine = photoFromFile(kNature + QStringLiteral("Dune.jpg"), "fine", 1400);
    // The loop below dereferences both photos, so null must be ruled out first.
    ASSERT_TRUE(small && fine);
    // Iterating over pointers replaces the two variables themselves, so the frames and the album's
    // pool below share the same damaged copies.
    for (PhotoRef* photo : {&small, &fine}) {
        auto damaged = std::make_shared<PoolPhoto>(**photo);
        damaged->damaged = true;
        *photo = damaged;
    }
    auto spread = std::make_shared<Spread>();
    spread->id = "s1";
    spread->bgRight = "#f5efe3";
    // The two frames span 5 to 47.5 and 52.5 to 95 percent of the page's width; the empty pair on
    // the right page mirrors them.
    for (const auto& [id, x, photo] : {std::tuple{"l-1", 5.0, small}, std::tuple{"l-2", 52.5, fine}}) {
        auto frame = std::make_shared<Slot>();
        frame->id = id;
        frame->x = x;
        frame->y = 7.5;
        frame->w = 42.5;
        frame->h = 85;
        frame->image = photo;
        spread->left.push_back(frame);
    }
    for (const auto& [id, x] : {std::pair{"r-1", 5.0}, std::pair{"r-2", 52.5}}) {
        auto frame = std::make_shared<Slot>();
        frame->id = id;
        frame->x = x;
        frame->y = 7.5;
        frame->w = 42.5;
        frame->h = 85;
        spread->right.push_back(frame);
    }
    Album album;
    album.settings = albumSettings("Provence");
    album.settings.margin = 20;
    album.settings.gap = 10;
    album.spreads = SpreadList({SpreadRef(spread)});
    album.photos = PhotoList({small, fine});
    const QFuture<void> loading = session.project().loadAlbum(album, QStringLiteral("proj_editor_marks"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loading.isFinished(); }, 10000));
    theme::loadBundledFonts();
    SpreadWorkspace workspace(services);
    workspace.canvas()->enableEditing(services);
    workspace.resize(1280, 760);
    workspace.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&workspace));
    SpreadCanvas* canvas = workspace.canvas();
    for (const ThemeName theme : {ThemeName::Light, ThemeName::Dark}) {
        if (session.theme() != theme)
            session.toggleTheme();
        qApp->setStyleSheet(theme::styleSheet(theme));
        // This selects the second empty frame, which starts at 52.5 percent.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at(canvas, true, 70, 50));
        settle(canvas);
        const QString suffix = theme == ThemeName::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        workspace.grab().save(QStringLiteral("/tmp/shots/editor-empty-%1.png").arg(suffix));
    }
}

TEST_F(SpreadEditorShots, DISABLED_DragTiming)
{
    SpreadWorkspace* workspace = nullptr;
    SpreadCanvas* canvas = openGrid(workspace, 4, 3, 1400);
    ASSERT_NE(canvas, nullptr);
    std::unique_ptr<SpreadWorkspace> owner(workspace);
    settle(canvas);
    // Two frames selected; dragging one of them moves both.
    const QPoint grab = at(canvas, false, 40, 45);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, grab);
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, at(canvas, true, 40, 45));
    settle(canvas);
    // Printed with the times, so a click that missed its frame shows as a count other than 2.
    const std::size_t moving = canvas->selection().size();
    std::vector<double> ms;
    QTest::mousePress(canvas, Qt::LeftButton, {}, grab);
    // Processor time of this thread: the machine may be busy with others.
    const auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    };
    for (int i = 1; i <= 300; ++i) {
        const double start = cpuMs();
        // The offset sweeps x from -60 to 58 and y from -8 to 8. The periods 60 and 17 share no
        // factor, so no position repeats within the 300 moves.
        QTest::mouseMove(canvas, grab + QPoint((i % 60) * 2 - 60, (i % 17) - 8));
        // Repaints are queued by the move, so they must be processed before the clock is read
        // again to be counted.
        QCoreApplication::processEvents(); // the repaint of what changed
        ms.push_back(cpuMs() - start);
    }
    QTest::keyClick(canvas, Qt::Key_Escape);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, grab);
    std::sort(ms.begin(), ms.end());
    // With 300 sorted samples the median is entry 150 and p95 is entry 285.
    std::printf("group of %zu frames dragged over 24: median %.2f ms, p95 %.2f ms, max %.2f ms per pointer move (thread "
                "processor time)\n",
                moving, ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
}

} // namespace
