// The spread canvas as an editor, driven with the pointer and keys as a person would: moves
// that snap to margins and frame edges and cross the crease, resizes by a handle and of a
// group, box selection, the keys, the "Frame" button, photo pans, drops, the photo toolbar
// and the frame menu. Every gesture is one undoable step that undo takes back exactly.
#include "output/OutputFixtures.h"
#include "support/SessionFixture.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoImages.h"
#include "ui/spread/CanvasDrops.h"
#include "ui/common/PhotoToolbar.h"
#include "ui/spread/SpreadCanvas.h"
#include "ui/workspace/SpreadWorkspace.h"

#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

using namespace quillory;
using namespace quillory::testing;

namespace {

SlotRef photoFrame(const std::string& id, double x, double y, double w, double h, const PhotoRef& photo)
{
    return frameAt(id, x, y, w, h, photo);
}

class SpreadEditorTest : public SessionFixture {
protected:
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    std::unique_ptr<SpreadWorkspace> workspace;
    SpreadCanvas* canvas = nullptr;

    // 12 × 8 inch pages with margin 20 and gap 10: mX 5, mY 7.5, GX 2.5, GY 3.75 percent.
    static AlbumSettings editorSettings()
    {
        AlbumSettings settings = albumSettings();
        settings.margin = 20;
        settings.gap = 10;
        return settings;
    }

    void open(std::vector<SpreadRef> spreads, std::vector<PhotoRef> photos = {})
    {
        Album album;
        album.settings = editorSettings();
        album.spreads = SpreadList(std::move(spreads));
        album.photos = PhotoList(std::move(photos));
        const QFuture<void> loading = session.project().loadAlbum(album, QStringLiteral("proj_editor"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return loading.isFinished(); }, 10000));
        workspace = std::make_unique<SpreadWorkspace>(services);
        canvas = workspace->canvas();
        canvas->enableEditing(services);
        workspace->resize(1200, 700);
        workspace->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(workspace.get()));
    }

    const Spread& present() const { return *session.activeSpread(); }
    const Slot& frame(bool right, int index) const
    {
        return *present().page(right ? PageSide::Right : PageSide::Left)[std::size_t(index)];
    }

    QRectF spreadRect() const { return QRectF(canvas->drawingRect()); }
    // A point at page percent (x, y) of a page, in canvas coordinates.
    QPoint at(bool right, double x, double y) const
    {
        const QRectF s = spreadRect();
        return QPointF(s.left() + (right ? s.width() / 2 : 0) + x / 100 * s.width() / 2, s.top() + y / 100 * s.height())
            .toPoint();
    }
    // Pixels for a movement of (dx, dy) page percent.
    QPoint pagePixels(double dx, double dy) const
    {
        const QRectF s = spreadRect();
        return QPointF(dx / 100 * s.width() / 2, dy / 100 * s.height()).toPoint();
    }

    void press(QPoint p, Qt::KeyboardModifiers modifiers = {}) { QTest::mousePress(canvas, Qt::LeftButton, modifiers, p); }
    // Moves in a few steps, as a pointer does.
    void dragTo(QPoint from, QPoint to)
    {
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(canvas, from + (to - from) * step / 4);
    }
    void release(QPoint p) { QTest::mouseRelease(canvas, Qt::LeftButton, {}, p); }
    void drag(QPoint from, QPoint to)
    {
        press(from);
        dragTo(from, to);
        release(to);
    }
    void click(QPoint p, Qt::KeyboardModifiers modifiers = {}) { QTest::mouseClick(canvas, Qt::LeftButton, modifiers, p); }

    void sendDrop(QMimeData& data, QPoint p)
    {
        QDragEnterEvent enter(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas, &enter);
        QDragMoveEvent move(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas, &move);
        QDropEvent drop(QPointF(p), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas, &drop);
    }

    // Undo restores the very spread from before the gesture.
    void expectUndoRestores(const SpreadRef& before)
    {
        session.undo();
        EXPECT_EQ(session.activeSpread(), before);
    }
};

TEST_F(SpreadEditorTest, MovesSnapToMarginsAndFrameEdgesWithOneStep)
{
    open({spread({frameAt("l-a", 10, 25, 30, 30), frameAt("l-b", 60, 25, 30, 30)}, {})});
    const SpreadRef before = session.activeSpread();
    const int steps = int(session.history().past.size());

    // B's left edge comes to 42.8, 0.3 from A's right edge plus the gap (42.5).
    const QPoint grab = at(false, 75, 40);
    press(grab);
    dragTo(grab, grab + pagePixels(-17.2, 0));
    ASSERT_EQ(canvas->gesture(), GestureKind::Move);
    ASSERT_TRUE(canvas->guides().x.has_value()) << "a guide shows while snapped";
    EXPECT_NEAR(*canvas->guides().x, at(false, 42.5, 0).x(), 1.0);
    EXPECT_DOUBLE_EQ(frame(false, 1).x, 60) << "only the screen changes during the drag";
    release(grab + pagePixels(-17.2, 0));
    EXPECT_FALSE(canvas->guides().x.has_value());
    EXPECT_DOUBLE_EQ(frame(false, 1).x, 42.5);
    EXPECT_DOUBLE_EQ(frame(false, 1).y, 25);
    EXPECT_EQ(int(session.history().past.size()), steps + 1);
    EXPECT_EQ(canvas->selection(), (FrameKeys{{PageSide::Left, 1}}));
    expectUndoRestores(before);

    // A's left edge comes to 5.6, near the margin line 5.
    const QPoint grabA = at(false, 25, 40);
    drag(grabA, grabA + pagePixels(-14.4, 0));
    EXPECT_DOUBLE_EQ(frame(false, 0).x, 5);
    EXPECT_DOUBLE_EQ(frame(false, 0).y, 25);

    // A press and release in place changes nothing.
    const SpreadRef still = session.activeSpread();
    click(at(false, 20, 40));
    EXPECT_EQ(session.activeSpread(), still);
}

TEST_F(SpreadEditorTest, AFrameDraggedAcrossTheCreaseChangesPage)
{
    open({spread({frameAt("l-a", 60, 25, 30, 30)}, {})});
    const SpreadRef before = session.activeSpread();
    const QPoint grab = at(false, 75, 40);
    // To x 105.3: snapped to the right page's margin line (105).
    drag(grab, grab + pagePixels(45.3, 0));
    ASSERT_EQ(present().left.size(), 0u);
    ASSERT_EQ(present().right.size(), 1u);
    EXPECT_DOUBLE_EQ(frame(true, 0).x, 5);
    EXPECT_EQ(frame(true, 0).id.substr(0, 2), "r-");
    EXPECT_EQ(canvas->selection(), (FrameKeys{{PageSide::Right, 0}}));
    expectUndoRestores(before);
}

TEST_F(SpreadEditorTest, ResizesStopAtTheMinimumAndGroupsKeepTheGap)
{
    open({spread({frameAt("l-a", 10, 25, 20, 30), frameAt("l-b", 32, 25, 20, 30), frameAt("l-c", 54, 25, 20, 30)}, {})});
    const SpreadRef before = session.activeSpread();

    // One frame: its right edge pulled far past its left one stops 8 percent from it.
    click(at(false, 20, 40));
    ASSERT_EQ(canvas->selection(), (FrameKeys{{PageSide::Left, 0}}));
    const QPoint east = at(false, 30, 40);
    drag(east, east + pagePixels(-40, 0));
    EXPECT_DOUBLE_EQ(frame(false, 0).x, 10);
    EXPECT_DOUBLE_EQ(frame(false, 0).w, 8);
    expectUndoRestores(before);

    // Three frames side by side: the box stretched, both gaps become exactly the album gap.
    QTest::keyClick(canvas, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(canvas->selection().size(), 3u);
    const QRectF s = spreadRect();
    const QPoint boxEast = QPointF(s.left() + 0.37 * s.width(), s.top() + 0.40 * s.height()).toPoint();
    drag(boxEast, boxEast + pagePixels(9, 0));
    const Slot &a = frame(false, 0), &b = frame(false, 1), &c = frame(false, 2);
    EXPECT_NEAR(b.x - (a.x + a.w), 2.5, 1e-9);
    EXPECT_NEAR(c.x - (b.x + b.w), 2.5, 1e-9);
    EXPECT_GT(c.x + c.w, 74 + 5) << "the frames stretched";
    EXPECT_DOUBLE_EQ(a.x, 10) << "the box's left edge stays";
    EXPECT_EQ(canvas->selection().size(), 3u);
    expectUndoRestores(before);
}

TEST_F(SpreadEditorTest, SelectionByBoxKeysAndClicks)
{
    const PhotoRef p1 = photo("p1"), p2 = photo("p2"), p3 = photo("p3");
    open({spread({photoFrame("l-1", 10, 20, 30, 40, p1), photoFrame("l-2", 50, 20, 30, 40, p2)},
                 {photoFrame("r-1", 20, 20, 40, 40, p3), frameAt("r-2", 70, 70, 20, 20)})},
         {p1, p2, p3});

    // A box over the three photo frames selects them live and opens the picker with them.
    press(at(false, 5, 10));
    dragTo(at(false, 5, 10), at(true, 65, 65));
    EXPECT_EQ(canvas->selection().size(), 3u);
    release(at(true, 65, 65));
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.layout().isLayoutPickerShown(); }, 5000));
    session.layout().closeLayoutPicker();

    // A click on the page background clears; Ctrl-click toggles; the last one names the photo.
    click(at(false, 5, 90));
    EXPECT_TRUE(canvas->selection().empty());
    click(at(false, 20, 30));
    click(at(true, 30, 30), Qt::ControlModifier);
    EXPECT_EQ(canvas->selection(), (FrameKeys{{PageSide::Left, 0}, {PageSide::Right, 0}}));
    EXPECT_EQ(viewState.editorPhoto(), p3);
    click(at(true, 30, 30), Qt::ControlModifier);
    EXPECT_EQ(viewState.editorPhoto(), p1);

    // Ctrl+A, Escape, Delete.
    QTest::keyClick(canvas, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(canvas->selection().size(), 4u);
    QTest::keyClick(canvas, Qt::Key_Escape);
    EXPECT_TRUE(canvas->selection().empty());
    EXPECT_EQ(viewState.editorPhoto(), nullptr);
    const SpreadRef before = session.activeSpread();
    click(at(false, 60, 30));
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_TRUE(canvas->selection().empty());
    ASSERT_EQ(present().left.size(), 1u);
    EXPECT_EQ(present().left[0]->id, "l-1");
    expectUndoRestores(before);

    // A selection that outlives its frames is pruned.
    QTest::keyClick(canvas, Qt::Key_A, Qt::ControlModifier);
    session.frameEdits().removeFrames({{PageSide::Right, 0}, {PageSide::Right, 1}});
    EXPECT_EQ(canvas->selection(), (FrameKeys{{PageSide::Left, 0}, {PageSide::Left, 1}}));
}

TEST_F(SpreadEditorTest, FrameButtonPlacesFramesInTurnAndEmptyFramesRemoveThemselves)
{
    open({spread({}, {})});
    auto* add = canvas->findChild<QPushButton*>(QStringLiteral("spreadAddFrame"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->accessibleName(), QStringLiteral("Add an empty frame to the spread"));
    const double expected[] = {28, 32, 36, 40, 28};
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(add, Qt::LeftButton);
        ASSERT_EQ(present().left.size(), std::size_t(i + 1));
        EXPECT_DOUBLE_EQ(frame(false, i).x, expected[i]);
        EXPECT_DOUBLE_EQ(frame(false, i).y, expected[i] - 2);
        EXPECT_EQ(canvas->selection(), (FrameKeys{{PageSide::Left, i}}));
    }
    QList<QToolButton*> removes;
    for (QToolButton* button : canvas->findChildren<QToolButton*>(QStringLiteral("spreadRemoveEmptyFrame")))
        if (button->isVisible())
            removes.append(button);
    ASSERT_EQ(removes.size(), 5);
    QTest::mouseClick(removes.front(), Qt::LeftButton);
    EXPECT_EQ(present().left.size(), 4u);
    EXPECT_TRUE(canvas->selection().empty());
}

TEST_F(SpreadEditorTest, PanningAPhotoIsOneStep)
{
    const PhotoRef wide = picturedPhoto("wide", solidPicture(300, 100, Qt::red));
    open({spread({photoFrame("l-1", 20, 20, 30, 60, wide)}, {})}, {wide});
    const SpreadRef before = session.activeSpread();
    const int steps = int(session.history().past.size());
    const QPoint grab = at(false, 35, 50);
    press(grab);
    dragTo(grab, grab + QPoint(30, 0));
    EXPECT_EQ(canvas->gesture(), GestureKind::Pan);
    EXPECT_EQ(frame(false, 0).crop.x, 0) << "stored only on release";
    release(grab + QPoint(30, 0));
    const double zoom = spreadRect().width() / 800;
    EXPECT_NEAR(frame(false, 0).crop.x, 30 / zoom, 1e-6);
    EXPECT_EQ(frame(false, 0).crop.y, 0);
    EXPECT_EQ(int(session.history().past.size()), steps + 1);
    expectUndoRestores(before);
}

TEST_F(SpreadEditorTest, AShownPictureCorrectsTheStoredAspectOnce)
{
    auto wide = std::make_shared<PoolPhoto>(*picturedPhoto("wide", solidPicture(300, 100, Qt::red)));
    wide->aspectRatio = 1.5; // stored wrongly: the picture is 3 : 1
    open({spread({photoFrame("l-1", 20, 20, 30, 60, wide)}, {})}, {wide});
    canvas->grab();
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(session.photos()[0]->aspectRatio - 3) < 1e-9; }, 5000));
}

TEST_F(SpreadEditorTest, PrintResolutionIsWatchedWhenThePixelSizeIsKnown)
{
    // 1200 px across a photo 2.4 inches wide on paper (a 1.2 × 1.6 inch frame): 500 dpi.
    const PhotoRef small = picturedPhoto("small", solidPicture(1200, 800, Qt::blue));
    // A picture at the display copy's limit may be a reduced copy: its original is unknown.
    const PhotoRef large = picturedPhoto("large", solidPicture(1400, 700, Qt::green));
    open({spread({photoFrame("l-1", 10, 10, 10, 20, small)}, {photoFrame("r-1", 10, 10, 80, 80, large)})}, {small, large});
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas->grab(), canvas->printedDpi({PageSide::Left, 0}).has_value(); }, 5000));
    EXPECT_NEAR(*canvas->printedDpi({PageSide::Left, 0}), 500, 1);
    canvas->grab();
    EXPECT_FALSE(canvas->printedDpi({PageSide::Right, 0}).has_value());

    // Zoomed in to 2.6 the photo prints at 500 / 2.6 dpi: below 200, and the mark shows.
    const QImage before = canvas->grab().toImage();
    for (int i = 0; i < 16; ++i)
        session.frameEdits().zoomFramePhoto({PageSide::Left, 0}, 0.1);
    EXPECT_NEAR(*canvas->printedDpi({PageSide::Left, 0}), 500 / 2.6, 1);
    const QRectF frame = canvas->frameRect({PageSide::Left, 0});
    const QPoint mark = QPointF(frame.right() - 16, frame.top() + 16).toPoint();
    EXPECT_NE(canvas->grab().toImage().pixel(mark), before.pixel(mark));
}

TEST_F(SpreadEditorTest, DropsSwapPlaceAndImport)
{
    const PhotoRef p1 = photo("p1"), p2 = photo("p2"), p3 = photo("p3"), p4 = photo("p4");
    auto a = std::make_shared<Slot>(*photoFrame("l-1", 10, 20, 30, 40, p1));
    a->scale = 1.5;
    a->rotation = 5;
    a->flipH = true;
    a->crop = {4, 0};
    open({spread({a, photoFrame("l-2", 50, 20, 30, 40, p2)}, {frameAt("r-1", 20, 20, 40, 40)})}, {p1, p2, p3, p4});
    const SpreadRef before = session.activeSpread();

    // A frame's slot data dropped on another frame swaps the photos; each frame keeps its zoom,
    // rotation and flips. While the frame is dragged the frame under the drag is highlighted
    // and the drop moves.
    std::unique_ptr<QMimeData> slot(CanvasDrops::slotData({PageSide::Left, 0}, "p1"));
    QDragEnterEvent enter(at(false, 65, 40), Qt::CopyAction | Qt::MoveAction, slot.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(canvas, &enter);
    QDragMoveEvent over(at(false, 65, 40), Qt::CopyAction | Qt::MoveAction, slot.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(canvas, &over);
    EXPECT_EQ(over.dropAction(), Qt::MoveAction);
    EXPECT_EQ(canvas->dropFrame(), (FrameKey{PageSide::Left, 1}));
    sendDrop(*slot, at(false, 65, 40));
    EXPECT_EQ(frame(false, 0).image, p2);
    EXPECT_EQ(frame(false, 1).image, p1);
    EXPECT_DOUBLE_EQ(frame(false, 0).scaleOr1(), 1.5);
    EXPECT_DOUBLE_EQ(frame(false, 0).rotationOr0(), 5);
    EXPECT_TRUE(frame(false, 0).isFlippedH());
    EXPECT_EQ(frame(false, 0).crop, (Point{0, 0}));
    EXPECT_DOUBLE_EQ(frame(false, 1).scaleOr1(), 1);
    EXPECT_FALSE(canvas->dropFrame().has_value());
    expectUndoRestores(before);

    // A click on a frame while pool photos are selected places the first of them.
    session.setPoolSelection({p3});
    click(at(true, 40, 40));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame(true, 0).image == p3; }, 2000));
    EXPECT_TRUE(session.poolSelection().isEmpty());

    // Slot data that does not parse is ignored; a pool photo's id then places that photo.
    QMimeData pool;
    pool.setData(CanvasDrops::kSlotType, "{\"pageKey\":\"middle\"}");
    pool.setText(QStringLiteral("p4"));
    sendDrop(pool, at(false, 65, 40));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame(false, 1).image == p4; }, 2000));

    // Files: only image files are imported, then the page is laid out with them.
    QList<PhotoFile> imported;
    const PhotoRef fromDisk = photo("disk");
    canvas->drops()->setImporter([&](const QList<PhotoFile>& files) {
        imported = files;
        return QtFuture::makeReadyFuture(QList<PhotoRef>{fromDisk});
    });
    QTemporaryDir folder;
    const QString text = folder.filePath(QStringLiteral("notes.txt"));
    const QString image = folder.filePath(QStringLiteral("beach.jpg"));
    for (const QString& path : {text, image}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QMimeData textOnly;
    textOnly.setUrls({QUrl::fromLocalFile(text)});
    sendDrop(textOnly, at(false, 20, 40));
    EXPECT_TRUE(imported.isEmpty()) << "a non-image file is ignored";
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(text), QUrl::fromLocalFile(image)});
    sendDrop(files, at(true, 90, 90));
    ASSERT_EQ(imported.size(), 1);
    EXPECT_EQ(imported.front().name, QStringLiteral("beach.jpg"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(session.photos().begin(), session.photos().end(),
                               [&](const PhotoRef& p) { return p == fromDisk; });
        },
        5000))
        << "the dropped photo joins the pool";
}

TEST_F(SpreadEditorTest, PhotoToolbarAndFrameMenu)
{
    const PhotoRef p1 = photo("p1"), p2 = photo("p2");
    open({spread({photoFrame("l-1", 10, 20, 30, 40, p1), photoFrame("l-2", 50, 20, 30, 40, p2)}, {})}, {p1, p2});
    PhotoToolbar* toolbar = canvas->photoToolbar();
    click(at(false, 25, 40));
    ASSERT_TRUE(toolbar->isVisible());
    EXPECT_EQ(canvas->toolbarFrame(), (FrameKey{PageSide::Left, 0}));
    // Below the frame (its centre is in the page's upper half), 16 pixels from it.
    EXPECT_EQ(toolbar->width(), 232);
    EXPECT_NEAR(toolbar->y(), canvas->frameRect({PageSide::Left, 0}).bottom() + 16, 1);

    auto button = [&](const QString& title) {
        auto* found = toolbar->findChild<QToolButton*>(title);
        EXPECT_NE(found, nullptr) << title.toStdString();
        if (found) {
            EXPECT_EQ(found->accessibleName(), title);
        }
        return found;
    };
    for (const QString& title : {PhotoToolbar::kMoveTitle, PhotoToolbar::kSwapTitle})
        button(title);
    QToolButton* zoomOut = button(PhotoToolbar::kZoomOutTitle);
    EXPECT_FALSE(zoomOut->isEnabled());
    QTest::mouseClick(button(PhotoToolbar::kZoomInTitle), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(frame(false, 0).scaleOr1(), 1.1);
    EXPECT_TRUE(zoomOut->isEnabled());
    QTest::mouseClick(zoomOut, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(frame(false, 0).scaleOr1(), 1);
    QTest::mouseClick(button(PhotoToolbar::kRotateRightTitle), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(frame(false, 0).rotationOr0(), 1);
    QTest::mouseClick(button(PhotoToolbar::kRotateLeftTitle), Qt::LeftButton);
    QTest::mouseClick(button(PhotoToolbar::kRotateLeftTitle), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(frame(false, 0).rotationOr0(), -1);

    // The move grip moves the frame.
    QToolButton* grip = button(PhotoToolbar::kMoveTitle);
    const QPoint gripAt = grip->rect().center();
    QTest::mousePress(grip, Qt::LeftButton, {}, gripAt);
    QTest::mouseMove(grip, gripAt + pagePixels(0, 20));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, gripAt + pagePixels(0, 20));
    EXPECT_NEAR(frame(false, 0).y, 40, 0.3);

    // The frame menu mirrors the photo; without the host the file actions are disabled.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at(false, 65, 40), canvas->mapToGlobal(at(false, 65, 40)));
    QCoreApplication::sendEvent(canvas, &menuEvent);
    auto* menu = canvas->findChild<QMenu*>(QStringLiteral("frameContextMenu"));
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(titles, (QStringList{"Flip Horizontal", "Flip Vertical", "-", "Replace Image…", "Reload from Original", "-",
                                   "Show in Explorer", "Edit in Adobe Photoshop"}));
    for (int item : {3, 4, 6, 7})
        EXPECT_FALSE(menu->actions().at(item)->isEnabled()) << item;
    menu->actions().at(0)->trigger();
    EXPECT_TRUE(frame(false, 1).isFlippedH());
    menu->close();

    // "Remove photo & reflow page".
    click(at(false, 65, 40));
    ASSERT_EQ(canvas->toolbarFrame(), (FrameKey{PageSide::Left, 1}));
    QTest::mouseClick(button(PhotoToolbar::kRemoveTitle), Qt::LeftButton);
    for (const SlotRef& f : present().left)
        EXPECT_NE(f->image, p2);

    // Leaving the frame hides the toolbar after a moment.
    click(canvas->frameRect({PageSide::Left, 0}).center().toPoint());
    ASSERT_TRUE(toolbar->isVisible());
    QTest::mouseMove(canvas, QPoint(4, 4));
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !toolbar->isVisible(); }, 1000));
}

} // namespace
