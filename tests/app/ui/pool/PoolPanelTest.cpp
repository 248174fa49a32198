// The pool panel: selection, placing the selection, deleting, the thumbnail columns and the
// texts that follow the panel's width.
#include "ui/pool/PoolPanelFixture.h"

#include "ui/pool/PoolPreferences.h"
#include "ui/pool/PoolResizeHandle.h"
#include "ui/pool/PoolSelectionRules.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMimeData>
#include <QSlider>
#include <QToolButton>
#include <QToolTip>

using namespace quillory;
using namespace quillory::testing;

using PoolPanelTest = PoolPanelFixture;

namespace {

// Picks photos by row in the order given, which matters because selections are compared as ordered
// lists. Rows must lie inside `pool`; the index is not checked.
QList<PhotoRef> refs(const std::vector<PhotoRef>& pool, std::initializer_list<int> rows)
{
    QList<PhotoRef> list;
    for (int row : rows)
        list << pool[std::size_t(row)];
    return list;
}

// One frame on each page, both without a photo, for tests that need an open album but no
// placements.
SpreadRef blankSpread()
{
    return spreadOf({frameAt("l-1", 0, 0, 100, 100)}, {frameAt("r-1", 0, 0, 100, 100)});
}

} // namespace

// The rules are plain functions from one list to another, so this test needs neither a session nor
// a panel.
TEST(PoolSelectionRules, ClicksAndDragsOnSpreadsAndTheCover)
{
    const std::vector<PhotoRef> pool = {aspectPhoto("a", 1), aspectPhoto("b", 1), aspectPhoto("c", 1), aspectPhoto("d", 1)};
    struct Case {
        const char* what;
        // Selections are written as rows of `pool`, the earliest selected first; `photo` is the
        // row that is clicked or dragged.
        QList<PhotoRef> before;
        int photo;
        bool onCover;
        bool drag;
        QList<PhotoRef> after;
    };
    // On the cover, {0, 1, 2} plus photo 3 gives {1, 3}: the second entry stays and the new photo
    // follows it, for a click and a drag alike. On spreads a click toggles one photo, while
    // dragging an unselected photo replaces the whole selection.
    const Case cases[] = {
        {"click appends", refs(pool, {0, 1}), 2, false, false, refs(pool, {0, 1, 2})},
        {"click on a selected photo removes it", refs(pool, {0, 1, 2}), 1, false, false, refs(pool, {0, 2})},
        {"cover keeps the two most recent", refs(pool, {0, 1, 2}), 3, true, false, refs(pool, {1, 3})},
        {"cover with one selected appends", refs(pool, {0}), 3, true, false, refs(pool, {0, 3})},
        {"cover click on a selected photo removes it", refs(pool, {0, 1}), 0, true, false, refs(pool, {1})},
        {"drag of an unselected photo selects it alone", refs(pool, {0, 1}), 2, false, true, refs(pool, {2})},
        {"drag of a selected photo keeps the selection", refs(pool, {0, 1}), 1, false, true, refs(pool, {0, 1})},
        {"drag on the cover keeps the second selected", refs(pool, {0, 1, 2}), 3, true, true, refs(pool, {1, 3})},
    };
    for (const Case& c : cases) {
        const QList<PhotoRef> after = c.drag ? poolselection::afterDragStart(c.before, pool[std::size_t(c.photo)], c.onCover)
                                             : poolselection::afterClick(c.before, pool[std::size_t(c.photo)], c.onCover);
        EXPECT_EQ(after, c.after) << c.what;
    }
}

TEST_F(PoolPanelTest, ClicksSelectInOrderAndTheBarActsOnTheSelection)
{
    const std::vector<PhotoRef> pool = aspectPhotos(5);
    openAlbum({blankSpread()}, pool);
    showPanel();
    auto* bar = child<QWidget>(QStringLiteral("poolSelectionBar"));
    EXPECT_FALSE(bar->isVisible());

    // The rows are clicked out of order, so the expected p3, p1, p4 shows that the selection keeps
    // click order and not pool order.
    clickCard(3);
    clickCard(1);
    clickCard(4);
    EXPECT_EQ(selectionIds(), (QStringList{"p3", "p1", "p4"}));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(text("poolSelectionCount"), QStringLiteral("3 selected"));
    EXPECT_TRUE(panel->model().index(1).data(PoolPhotoModel::SelectedRole).toBool());

    // A second click takes p1 out of the middle and leaves the order of the other two alone.
    clickCard(1);
    EXPECT_EQ(selectionIds(), (QStringList{"p3", "p4"}));

    QTest::mouseClick(child<QToolButton>(QStringLiteral("poolClearSelection")), Qt::LeftButton);
    EXPECT_TRUE(selectionIds().isEmpty());
    EXPECT_FALSE(bar->isVisible());

    QTest::mouseClick(child<QPushButton>(QStringLiteral("poolSelectAll")), Qt::LeftButton);
    EXPECT_EQ(selectionIds(), (QStringList{"p0", "p1", "p2", "p3", "p4"}));

    // Keyboard: the current card toggles with Return; Space opens the quick look.
    session.setPoolSelection({});
    view().setFocus();
    // Home makes row 0 current and Right moves on to row 1, so Return and Space both act on p1.
    // The selection was cleared before because Return toggles: a p1 still selected would be
    // removed.
    QTest::keyClick(&view(), Qt::Key_Home);
    QTest::keyClick(&view(), Qt::Key_Right);
    QTest::keyClick(&view(), Qt::Key_Return);
    EXPECT_EQ(selectionIds(), (QStringList{"p1"}));
    QTest::keyClick(&view(), Qt::Key_Space);
    ASSERT_TRUE(viewState.quickLookPhoto());
    EXPECT_EQ(viewState.quickLookPhoto()->id, "p1");
    // Closes the quick look, so that the next check can only pass if the double-click opened it
    // again.
    viewState.setQuickLookPhoto(nullptr);
    QTest::mouseDClick(view().viewport(), Qt::LeftButton, {}, view().visualRect(panel->model().index(4)).center());
    ASSERT_TRUE(viewState.quickLookPhoto());
    EXPECT_EQ(viewState.quickLookPhoto()->id, "p4");
}

TEST_F(PoolPanelTest, SelectionChangesTouchOnlyTheirRows)
{
    openAlbum({blankSpread()}, aspectPhotos(8));
    showPanel();
    QList<int> rows;
    // Ranges are unrolled into single rows, so it doesn't matter how the model groups them. Order
    // and repeats do matter, as nothing is sorted here.
    QObject::connect(&panel->model(), &QAbstractItemModel::dataChanged, panel.get(),
                     [&](const QModelIndex& top, const QModelIndex& bottom) {
                         for (int row = top.row(); row <= bottom.row(); ++row)
                             rows << row;
                     });
    clickCard(5);
    EXPECT_EQ(rows, QList<int>{5});
    rows.clear();
    // Going from {5} to {2, 6} changes three rows: 5 loses its mark, 2 and 6 gain one. They have
    // to be reported in row order.
    session.setPoolSelection({session.photos()[2], session.photos()[6]});
    EXPECT_EQ(rows, (QList<int>{2, 5, 6}));
    rows.clear();

    // Placing a photo changes its usage row only.
    const PhotoRef placed = session.photos()[7];
    session.changeSpreads(
        SpreadList({spreadOf({frameAt("l-1", 0, 0, 100, 100, placed)}, {frameAt("r-1", 0, 0, 100, 100, placed)})}));
    // One photo in two frames has a usage count of 2 but is one photo in spreads, which leaves 8 −
    // 1 = 7 remaining.
    EXPECT_EQ(rows, QList<int>{7});
    EXPECT_EQ(panel->model().usageCount(7), 2);
    EXPECT_EQ(text("poolUsage"), QStringLiteral("1 in spreads · 7 remaining"));
}

TEST_F(PoolPanelTest, DragsCarryThePhotoIdAndSelectAnUnselectedPhoto)
{
    openAlbum({blankSpread()}, aspectPhotos(4));
    showPanel();
    // mimeData() hands ownership of the new object to the caller, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(panel->model().mimeData({panel->model().index(2)}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), QStringLiteral("p2"));
    EXPECT_EQ(panel->model().mimeTypes(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(panel->model().supportedDragActions(), Qt::CopyAction);

    session.setPoolSelection({session.photos()[0], session.photos()[1]});
    // The signal is emitted directly because a real drag would run its own event loop until the
    // button is released. Photo 3 is not selected, so it replaces p0 and p1.
    Q_EMIT view().dragStarted(3);
    EXPECT_EQ(selectionIds(), QStringList{"p3"});
}

TEST_F(PoolPanelTest, AddToSpreadLaysTheSpreadOutWithItsPhotosAndTheSelection)
{
    const std::vector<PhotoRef> pool = aspectPhotos(4);
    openAlbum({spreadOf({frameAt("l-1", 0, 0, 100, 100, pool[0])}, {frameAt("r-1", 0, 0, 100, 100)})}, pool);
    showPanel();
    clickCard(2);
    clickCard(1);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("poolAddToSpread")), Qt::LeftButton);
    // The layout is worked out in the background; the active spread is read only once that has
    // finished.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !session.layout().isLayoutBusy(); }, 20000));

    std::vector<std::string> placed;
    for (const SlotList* page : {&session.activeSpread()->left, &session.activeSpread()->right})
        for (const SlotRef& frame : *page)
            if (frame->image)
                placed.push_back(frame->image->id);
    // The layout may put any photo on either page, so only the set is compared. Sorting keeps
    // duplicates, and a photo placed twice would show up.
    std::sort(placed.begin(), placed.end());
    EXPECT_EQ(placed, (std::vector<std::string>{"p0", "p1", "p2"}));
    // openAlbum() adds no undo steps, so the one step found here comes from the button.
    EXPECT_EQ(session.history().past.size(), 1u) << "one undoable step";
    EXPECT_TRUE(session.poolSelection().isEmpty());
    EXPECT_EQ(text("poolUsage"), QStringLiteral("3 in spreads · 1 remaining"));
}

TEST_F(PoolPanelTest, AddToSpreadAsksBeforePlacingAPhotoAgain)
{
    const std::vector<PhotoRef> pool = aspectPhotos(3);
    openAlbum({spreadOf({frameAt("l-1", 0, 0, 100, 100, pool[0])}, {})}, pool);
    showPanel();
    // p0 already lies on the spread and p2 does not, so one selection covers both the duplicate
    // and the new photo.
    session.setPoolSelection({pool[0], pool[2]});
    // Called directly instead of through the button to get hold of the future, which can then be
    // waited for after the question is answered.
    QFuture<void> placing = session.arrangeWithSelection();
    ASSERT_TRUE(session.noticeBoard().confirmRequest());
    EXPECT_EQ(session.noticeBoard().confirmRequest()->options.title, QStringLiteral("Duplicate photos"));
    EXPECT_EQ(session.noticeBoard().confirmRequest()->options.confirmLabel, QStringLiteral("Add anyway"));
    EXPECT_EQ(session.noticeBoard().confirmRequest()->message,
              QStringLiteral("The following photo(s) are already placed on this spread:\np0.jpg\n\nDo you want to add them "
                             "anyway?\n(Click Cancel to add only the ones that aren't duplicates)"));
    // Answering no does not call the whole action off: p2 is still placed, and p0 stays at one use
    // instead of two.
    session.noticeBoard().answerConfirm(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return placing.isFinished(); }, 20000));
    EXPECT_EQ(panel->model().usageCount(0), 1);
    EXPECT_EQ(panel->model().usageCount(2), 1);
    EXPECT_TRUE(session.poolSelection().isEmpty());
}

TEST_F(PoolPanelTest, AddToSpreadOnTheCoverFillsFrontThenBack)
{
    const std::vector<PhotoRef> pool = aspectPhotos(3);
    struct Case {
        const char* what;
        PhotoRef frontBefore;
        QList<PhotoRef> selection;
        std::string front, back;
    };
    // An empty front is filled first and a front already taken is kept, so the new photo goes to
    // the back. Two photos follow selection order, not pool order: {p2, p1} puts p2 in front.
    const Case cases[] = {
        {"one photo, empty front", nullptr, {pool[1]}, "p1", ""},
        {"one photo, front taken", pool[0], {pool[1]}, "p0", "p1"},
        {"two photos", nullptr, {pool[2], pool[1]}, "p2", "p1"},
    };
    for (const Case& c : cases) {
        // Works on a copy of the cover, so each case can set its own front image. Loading the
        // album anew for each case also drops what the case before it placed.
        auto cover = std::make_shared<Spread>(*coverSpread());
        cover->cover.frontImage = c.frontBefore;
        openAlbum({cover, blankSpread()}, pool);
        session.setPoolSelection(c.selection);
        QFuture<void> placing = session.arrangeWithSelection();
        EXPECT_TRUE(QTest::qWaitFor([&] { return placing.isFinished(); }, 5000));
        const CoverFields& now = session.activeSpread()->cover;
        EXPECT_EQ(now.frontImage ? now.frontImage->id : "", c.front) << c.what;
        EXPECT_EQ(now.backImage ? now.backImage->id : "", c.back) << c.what;
        // A photo on the back also has to switch the back to its photo mode and the spine to
        // follow the front, so the modes are checked only in the cases that expect one.
        if (!c.back.empty()) {
            EXPECT_EQ(now.backModeOr(), "photo") << c.what;
            EXPECT_EQ(now.spineModeOr(), "front") << c.what;
        }
        EXPECT_TRUE(session.poolSelection().isEmpty()) << c.what;
    }
}

TEST_F(PoolPanelTest, DeletingOneSelectedOrAllPhotos)
{
    const std::vector<PhotoRef> pool = aspectPhotos(6);
    // p1 and p4 are placed on different pages, so deleting one photo and later deleting all of
    // them each have a frame to empty.
    openAlbum({spreadOf({frameAt("l-1", 0, 0, 100, 100, pool[1])}, {frameAt("r-1", 0, 0, 100, 100, pool[4])})}, pool);
    showPanel();

    // The hover button removes a photo at once, placements emptied, frame kept.
    const QRect card = view().visualRect(panel->model().index(1));
    // The remove button belongs to the hovered card, so the pointer is moved there before the
    // click.
    QTest::mouseMove(view().viewport(), card.center());
    // The button is painted by the delegate and is no widget; its place has to be worked out from
    // the card's rectangle.
    const QRect remove = PoolCardDelegate::removeButtonRect(card);
    QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, remove.center());
    EXPECT_EQ(poolNames(), (QStringList{"p0.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg"}));
    EXPECT_FALSE(session.noticeBoard().confirmRequest());
    // The size is checked first because the next line reads the first frame, which must still
    // exist without its photo.
    EXPECT_EQ(session.activeSpread()->left.size(), 1u);
    EXPECT_FALSE(session.activeSpread()->left[0]->image);
    EXPECT_EQ(panel->model().rowCount(), 5);

    // Selected photos: the Delete button and the Delete key.
    session.setPoolSelection({pool[0], pool[3]});
    QTest::mouseClick(child<QPushButton>(QStringLiteral("poolDeleteSelected")), Qt::LeftButton);
    EXPECT_EQ(poolNames(), (QStringList{"p2.jpg", "p4.jpg", "p5.jpg"}));
    EXPECT_TRUE(noticeTexts().contains(QStringLiteral("Deleted 2 photos")));
    session.setPoolSelection({pool[5]});
    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_Delete);
    EXPECT_EQ(poolNames(), (QStringList{"p2.jpg", "p4.jpg"}));
    EXPECT_TRUE(noticeTexts().contains(QStringLiteral("Deleted 1 photo")));

    // All: only after the confirmation.
    QTest::mouseClick(child<QPushButton>(QStringLiteral("poolDeleteAll")), Qt::LeftButton);
    ASSERT_TRUE(session.noticeBoard().confirmRequest());
    EXPECT_EQ(session.noticeBoard().confirmRequest()->options.title, QStringLiteral("Delete all photos"));
    session.noticeBoard().answerConfirm(false);
    // Lets pending work run, so that a deletion started in spite of the refusal would be seen in
    // the count.
    settle();
    EXPECT_EQ(session.photos().size(), 2u);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("poolDeleteAll")), Qt::LeftButton);
    session.noticeBoard().answerConfirm(true);
    // The deletion goes on only after the answer has been delivered, so the result is waited for
    // and not read at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.photos().empty(); }, 5000));
    // p4 was in this frame until now; deleting all photos empties the frame and keeps it on the
    // page.
    EXPECT_EQ(session.activeSpread()->right.size(), 1u);
    EXPECT_FALSE(session.activeSpread()->right[0]->image);
    EXPECT_EQ(text("poolTitle"), QStringLiteral("Photo Pool (0)"));
    EXPECT_FALSE(child<QPushButton>(QStringLiteral("poolDeleteAll"))->isVisible());
    EXPECT_TRUE(child<QWidget>(QStringLiteral("poolEmpty"))->isVisible());
}

// A reopened album knows nothing of damage until copies are made: the display copy of a
// placed photo whose file ends early marks the photo, on its card and in its frame, without
// an undo step; the mark explains itself.
TEST_F(PoolPanelTest, APhotoFoundDamagedShowsTheMarkWithItsTooltip)
{
    const QByteArray jpeg = encoded(gradientPicture(900, 600), "JPEG", 90);
    // Half of the bytes keep the start of the file, so a decoder can still recognise a JPEG and
    // read part of the picture.
    const QString cut = writeFile(QStringLiteral("cut.jpg"), jpeg.left(jpeg.size() / 2));
    auto damaged = std::make_shared<PoolPhoto>(*aspectPhoto("cut", 1.5));
    damaged->path = cut.toStdString();
    damaged->url.path = cut.toStdString();
    // The thumbnail comes from an intact picture, so it gives no hint of the damage; that has to
    // come from reading the file at `path`.
    damaged->thumbUrl.bytes = pngBytes(gradientPicture(90, 60));
    const PhotoRef sound = aspectPhoto("sound", 1.5);
    openAlbum({spreadOf({frameAt("l-1", 0, 0, 100, 100, damaged)}, {})}, {damaged, sound});
    showPanel();
    // The photo is fetched from the session on each poll, not through the local `damaged`, which
    // is only the object the album was loaded with.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.photos()[0]->damaged; }, 30000));
    EXPECT_FALSE(session.photos()[1]->damaged);
    EXPECT_EQ(session.spreads()[0]->left[0]->image, session.photos()[0]) << "the frame shows the marked photo";
    EXPECT_TRUE(session.history().past.empty());

    const auto markOf = [&](int row) { return PoolCardDelegate::damagedMarkRect(view().visualRect(panel->model().index(row))); };
    const auto tipAt = [&](QPoint point) {
        // Sending the help event straight to the viewport avoids the hover delay. It needs the
        // point twice: in the viewport to find the card, and on the screen to place the tip.
        QHelpEvent help(QEvent::ToolTip, point, view().viewport()->mapToGlobal(point));
        QApplication::sendEvent(view().viewport(), &help);
        return QToolTip::text();
    };
    EXPECT_EQ(tipAt(markOf(0).center()), QStringLiteral("This file is damaged: only part of the picture could be read"));
    EXPECT_EQ(tipAt(markOf(1).center()), QStringLiteral("sound.jpg")) << "an undamaged card has no mark";
    const QImage shown = view().viewport()->grab().toImage();
    const QPoint beside(markOf(0).left() + 2, markOf(0).center().y()); // left of the icon
    // The grabbed image is in device pixels while the rectangles are in logical ones: at a ratio
    // of 2, the point (12, 20) is pixel (24, 40).
    const QColor mark = shown.pixelColor(beside * shown.devicePixelRatio());
    EXPECT_GT(mark.red(), 200) << "the danger red around the icon";
    // A white or pale pixel would pass the check on red alone; low green rules that out.
    EXPECT_LT(mark.green(), 110);
}

TEST_F(PoolPanelTest, ThumbnailsFillColumnsInTurn)
{
    openAlbum({blankSpread()}, aspectPhotos(10));
    // Stored before showPanel(), so the panel finds the column count when it is built.
    preferences.setValue(QStringLiteral("poolCols"), QStringLiteral("3"));
    showPanel();
    EXPECT_EQ(view().columns(), 3);
    EXPECT_EQ(child<QSlider>(QStringLiteral("poolSize"))->value(), 2) << "5 − columns";
    const std::vector<QRect>& rects = view().cardRects();
    // With three columns, the column is the row modulo 3, so rows 0, 3, 6 and 9 share the first
    // one.
    for (int row : {0, 3, 6, 9})
        EXPECT_EQ(rects[std::size_t(row)].x(), rects[0].x()) << row;
    // QRect::bottom() is the last row of pixels inside the card. A card 100 high at top 0 has
    // bottom 99, so the next one starts at 99 + 1 + kGap.
    for (int row : {3, 6, 9})
        EXPECT_EQ(rects[std::size_t(row)].top(), rects[std::size_t(row - 3)].bottom() + 1 + PoolMasonryView::kGap) << row;
    // Row 1 has the aspect 0.75: a card 90 wide is 120 high.
    EXPECT_EQ(rects[1].height(), int(std::lround(rects[1].width() / 0.75)));

    // The slider runs against the column count: 5 − 4 gives one column, which is stored at once.
    child<QSlider>(QStringLiteral("poolSize"))->setValue(4);
    EXPECT_EQ(view().columns(), 1);
    EXPECT_EQ(preferences.value(QStringLiteral("poolCols")), QStringLiteral("1"));
}

TEST_F(PoolPanelTest, StoredSizesOutsideTheirRangesReadAsDefaults)
{
    struct Case {
        const char* columns;
        const char* width;
        int expectedColumns;
        int expectedWidth;
    };
    // Columns from 1 to 4 and widths from 200 to 600 are accepted, ends included. A stored value
    // outside goes back to the default and is not clamped: 900 reads as 280, not 600.
    const Case cases[] = {{"7", "900", 2, 280},
                          {"0", "199", 2, 280},
                          {"abc", "", 2, 280},
                          {"4", "600", 4, 600},
                          {"1", "200", 1, 200}};
    for (const Case& c : cases) {
        preferences.setValue(QStringLiteral("poolCols"), QString::fromLatin1(c.columns));
        preferences.setValue(QStringLiteral("poolWidth"), QString::fromLatin1(c.width));
        EXPECT_EQ(poolprefs::columns(preferences), c.expectedColumns) << c.columns;
        EXPECT_EQ(poolprefs::width(preferences), c.expectedWidth) << c.width;
    }
    // Dragging does clamp: 280 + 500 = 780 stops at 600, 280 − 200 = 80 stops at 200, and 280 + 40
    // = 320 is taken as it is.
    EXPECT_EQ(PoolResizeHandle::draggedWidth(280, 500), 600);
    EXPECT_EQ(PoolResizeHandle::draggedWidth(280, -200), 200);
    EXPECT_EQ(PoolResizeHandle::draggedWidth(280, 40), 320);
}

TEST_F(PoolPanelTest, TextsFollowThePanelWidth)
{
    openAlbum({blankSpread()}, aspectPhotos(3));
    showPanel();
    session.setPoolSelection({session.photos()[0]});
    struct Case {
        int width;
        const char* title;
        bool usageLine;
        const char* selectAll;
        const char* add;
    };
    // The texts do not all shorten at the same width: the title changes between 235 and 280, the
    // usage line between 200 and 235, and the two button labels between 280 and 320.
    const Case cases[] = {
        {200, "Pool (3)", false, "", "Add"},
        {235, "Pool (3)", true, "", "Add"},
        {280, "Photo Pool (3)", true, "", "Add"},
        {320, "Photo Pool (3)", true, "Select All", "Add to spread"},
    };
    for (const Case& c : cases) {
        panel->setPanelWidth(c.width);
        // Gives the event loop a turn, so the new width has reached the layout before the texts
        // and visibility are read.
        QTest::qWait(1);
        EXPECT_EQ(panel->width(), c.width);
        EXPECT_EQ(text("poolTitle"), QString::fromUtf8(c.title)) << c.width;
        EXPECT_EQ(child<QLabel>(QStringLiteral("poolUsage"))->isVisible(), c.usageLine) << c.width;
        EXPECT_EQ(text("poolSelectAll"), QString::fromUtf8(c.selectAll)) << c.width;
        // The tooltip stays the same at each width, so the button still explains itself when its
        // label is gone.
        EXPECT_EQ(child<QPushButton>(QStringLiteral("poolSelectAll"))->toolTip(), QStringLiteral("Select All Photos"));
        EXPECT_EQ(text("poolAddToSpread"), QString::fromUtf8(c.add)) << c.width;
        // This label has its own limit at 240: it is gone at 200 and 235 and back at 280 and 320.
        EXPECT_EQ(text("poolDeleteSelected").isEmpty(), c.width < 240) << c.width;
        EXPECT_EQ(child<QPushButton>(QStringLiteral("poolDeleteSelected"))->toolTip(),
                  QStringLiteral("Delete selected photos (Del)"));
    }

    // Dragging the edge resizes the panel and stores the width on release.
    auto* handle = child<PoolResizeHandle>(QStringLiteral("poolResizeHandle"));
    panel->setPanelWidth(280);
    QTest::qWait(1);
    // The pointer's screen positions: the handle moves with the edge.
    const QPointF moved = handle->mapToGlobal(QPointF(62, 100));
    // Pressed at x = 2 and moved to x = 62, the pointer travels 60, so the panel grows from 280 to
    // 340.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(2, 100));
    // Built by hand so that it carries the held left button and a screen position taken before the
    // resize, which still holds when the handle has moved.
    QMouseEvent move(QEvent::MouseMove, QPointF(62, 100), moved, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    EXPECT_EQ(panel->width(), 340);
    // The handle has followed the edge by 60, so the pointer is back at x = 2 inside it, while its
    // screen position is unchanged.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 100), moved, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
    EXPECT_EQ(preferences.value(QStringLiteral("poolWidth")), QStringLiteral("340"));
}

TEST_F(PoolPanelTest, CardsStayPutWhenTheSelectionBarComesAndGoes)
{
    openAlbum({blankSpread()}, aspectPhotos(6));
    showPanel();
    // Real clicks through the window land on whatever is under the pointer at that moment.
    const auto cardCentre = [&](int row) {
        // Mapped to the panel because it is the window itself, so these points are also the window
        // positions that clickAt() uses.
        return view().viewport()->mapTo(panel.get(), view().visualRect(panel->model().index(row)).center());
    };
    // Clicking the window and not a widget leaves it to Qt to find what lies under the point.
    // Cards pushed down by the bar would then receive the wrong click.
    const auto clickAt = [&](QPoint at) { QTest::mouseClick(panel->windowHandle(), Qt::LeftButton, {}, at); };
    QList<QPoint> before;
    for (int row = 0; row < 6; ++row)
        before << cardCentre(row);
    auto* hint = child<QWidget>(QStringLiteral("poolSelectionHint"));
    auto* bar = child<QWidget>(QStringLiteral("poolSelectionBar"));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(text("poolSelectionHintText"), QStringLiteral("Click photos to select them"));
    // The hint and the bar share a parent; if its geometry stays the same, the cards have no
    // reason to move.
    const QRect place = bar->parentWidget()->geometry();

    // Quick clicks where the cards were hit the cards meant.
    clickAt(before[0]);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_FALSE(hint->isVisible());
    // No waiting between the clicks: a layout that shifted even for a moment could send one of
    // them to another card.
    clickAt(before[3]);
    clickAt(before[4]);
    EXPECT_EQ(selectionIds(), (QStringList{"p0", "p3", "p4"}));
    EXPECT_EQ(bar->parentWidget()->geometry(), place) << "the bar takes the hint's place";
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(cardCentre(row), before[row]) << row;

    QTest::mouseClick(child<QToolButton>(QStringLiteral("poolClearSelection")), Qt::LeftButton);
    EXPECT_TRUE(hint->isVisible());
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(cardCentre(row), before[row]) << row;
    // The hint fits on its line down to the narrowest panel.
    panel->setPanelWidth(poolprefs::kMinWidth);
    QTest::qWait(1);
    auto* hintText = child<QLabel>(QStringLiteral("poolSelectionHintText"));
    // sizeHint() is the width the whole text asks for; if it were larger than the label, the text
    // would be cut off.
    EXPECT_LE(hintText->sizeHint().width(), hintText->width());

    // An empty pool has nothing to select: no hint.
    session.setPhotos(PhotoList());
    // The selection was cleared before, so it is the empty pool that hides the hint and not the
    // bar taking its place. It has to happen at once, as nothing is waited for.
    EXPECT_FALSE(hint->isVisible());
}
