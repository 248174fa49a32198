/*
 * Drives a strip of album spreads through its widgets, its list model and the session behind it,
 * and checks all three against each other. Each test calls open() to fill the session and build a
 * strip over it, then acts by pointer, key, model call or direct session edit. Edits land in the
 * session, and the tests read the result back from its spread list, active index and notices as
 * well as from the strip's labels, buttons and item rectangles. Widgets are looked up by object
 * name after open(), since a new strip brings new widgets.
 */
#include "support/SessionFixture.h"

#include "session/DesignerSession.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoImages.h"
#include "ui/strip/SpreadListModel.h"
#include "ui/strip/SpreadPictureCache.h"
#include "ui/strip/SpreadStrip.h"
#include "ui/strip/SpreadStripView.h"
#include "ui/strip/StripMetrics.h"

#include <QBuffer>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Encodes a one-colour picture in memory, so a test needs no image file. PNG is lossless, so the
// decoded photo has exactly this colour before any scaling. The default 60 × 40 has the ratio 1.5.
Bytes pngBytes(const QColor& colour, QSize size = {60, 40})
{
    // A QImage made from a size starts with undefined pixels, so it has to be filled before it is
    // saved.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    // The buffer writes straight into `data`, which is declared first so that it outlives the
    // buffer.
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
}

// A spread with one named frame on the left page and one untouched frame on the right. Without a
// photo the spread counts as empty when it is deleted, so no notice appears; tests that expect a
// notice have to pass one.
SpreadRef ordinary(const std::string& id, PhotoRef photo = nullptr)
{
    auto spread = std::make_shared<Spread>();
    spread->id = id;
    auto frame = std::make_shared<Slot>();
    frame->id = "l-" + id;
    frame->image = std::move(photo);
    // Two different values with different signs: a copy that drops or swaps them no longer equals
    // {3, -2}.
    frame->crop = {3, -2};
    spread->left.push_back(frame);
    spread->right.push_back(std::make_shared<Slot>());
    return spread;
}

// A spread that is a cover by its flag and has no frames. Tests put it at index 0, the place the
// session keeps for it.
SpreadRef cover()
{
    auto spread = std::make_shared<Spread>();
    spread->id = "cover";
    spread->isCoverKey = true;
    return spread;
}

} // namespace

class Strip : public SessionFixture {
protected:
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    // Declared last, so it is destroyed before the services, view state and images it was built
    // with.
    std::unique_ptr<SpreadStrip> strip;

    // An album with `spreads` and a strip over it, shown.
    void open(std::vector<SpreadRef> spreads, int width = 1200)
    {
        // The session is filled before the strip exists, so the strip has to pick up a list
        // already in place. A test may call this repeatedly to start over with another list or
        // other preferences.
        session.project().startProject(albumSettings());
        session.changeSpreads(SpreadList(std::move(spreads)));
        session.setActiveIndex(0);
        // The new strip is built before the assignment destroys the previous one. Pointers to the
        // old strip's children are dead from here on, so tests that reopen look them up again.
        strip = std::make_unique<SpreadStrip>(services);
        strip->resize(width, strip->height());
        strip->show();
        // Item rectangles and window input need a window that is really shown. A failure here
        // leaves only open(), not the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(strip.get()));
    }

    // Spread ids in session order, which shows a move, a deletion or an undo in one comparison.
    std::vector<std::string> ids() const
    {
        std::vector<std::string> out;
        for (const SpreadRef& s : session.spreads())
            out.push_back(s->id);
        return out;
    }

    // Reads the text through the model's default display role, the same way a view asks for it.
    QStringList labels() const
    {
        QStringList out;
        for (int row = 0; row < strip->model()->rowCount(); ++row)
            out << strip->model()->index(row).data().toString();
        return out;
    }

    template <class T>
    T* child(const QString& name) const
    {
        // Searches the whole widget tree below the strip and gives null when name or type does not
        // match, so the names here must equal the object names the strip sets.
        return strip->findChild<T*>(name);
    }

    // In viewport coordinates and valid only for the current layout: ask again after a change of
    // size, order or scrolling.
    QRect item(int row) const { return strip->view()->itemRect(strip->model()->index(row)); }
    QWidget* viewport() const { return strip->view()->viewport(); }

    // Pointer input through the window, as the platform delivers it: each event goes to the
    // widget under the pointer at that moment, with enter and leave as they happen. Points are
    // given in `widget` (the viewport when none).
    QPoint inWindow(QPoint at, const QWidget* widget = nullptr) const
    {
        return (widget ? widget : viewport())->mapTo(strip.get(), at);
    }
    void pointerTo(QPoint at, const QWidget* widget = nullptr) { QTest::mouseMove(strip->windowHandle(), inWindow(at, widget)); }
    void clickAt(QPoint at, const QWidget* widget = nullptr)
    {
        QTest::mouseClick(strip->windowHandle(), Qt::LeftButton, {}, inWindow(at, widget));
    }

    // Moves the pointer over item `row`, which shows its buttons.
    void hover(int row)
    {
        QWidget* viewport = strip->view()->viewport();
        const QRect rect = strip->view()->itemRect(strip->model()->index(row));
        QTest::mouseMove(viewport, rect.center() + QPoint(0, rect.height() / 4));
        // sendEvent() returns only after the viewport has handled the move, so the buttons are up
        // to date when hover() ends. The point lies a quarter of the height below the centre.
        QMouseEvent move(QEvent::MouseMove, rect.center() + QPoint(0, rect.height() / 4), viewport->mapToGlobal(rect.center()),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
};

// The cover counts as a page but takes no number: cover, a and b give "3 pages", yet the last
// label is "Spread 2".
TEST_F(Strip, LabelsNumberSpreadsFromOneWithAndWithoutCover)
{
    const struct {
        bool withCover;
        QStringList labels;
        QString count;
    } cases[] = {
        {true, {"Cover", "Spread 1", "Spread 2"}, "3 pages"},
        {false, {"Spread 1", "Spread 2"}, "2 pages"},
    };
    for (const auto& c : cases) {
        std::vector<SpreadRef> list;
        if (c.withCover)
            list.push_back(cover());
        list.push_back(ordinary("a"));
        list.push_back(ordinary("b"));
        open(list);
        EXPECT_EQ(labels(), c.labels);
        EXPECT_EQ(child<QLabel>("stripCount")->text(), c.count);
    }
    // The last case left a and b without a cover, so deleting index 1 leaves one spread and the
    // singular "1 page".
    session.spreadListEdits().deleteSpread(1);
    EXPECT_EQ(child<QLabel>("stripCount")->text(), QStringLiteral("1 page"));
    EXPECT_EQ(labels(), QStringList{"Spread 1"});
}

// A spread may move one place if that place exists and is not the cover's. Row 1 of four therefore
// cannot go left, row 3 cannot go right, and the cover has no toolbar at all.
TEST_F(Strip, MoveButtonsFollowTheRulesAndMoveTheSpread)
{
    open({cover(), ordinary("a"), ordinary("b"), ordinary("c")});
    auto* left = child<QToolButton>("stripMoveLeft");
    auto* right = child<QToolButton>("stripMoveRight");
    auto* toolbar = child<QWidget>("stripItemToolbar");
    const struct {
        int row;
        bool toolbar, leftEnabled, rightEnabled;
    } cases[] = {{0, false, false, false}, {1, true, false, true}, {2, true, true, true}, {3, true, true, false}};
    for (const auto& c : cases) {
        hover(c.row);
        SCOPED_TRACE(c.row);
        EXPECT_EQ(toolbar->isVisible(), c.toolbar);
        if (c.toolbar) {
            EXPECT_EQ(left->isEnabled(), c.leftEnabled);
            EXPECT_EQ(right->isEnabled(), c.rightEnabled);
        }
    }
    // The loop ended over row 3, and the buttons act on the item under the pointer, so the pointer
    // goes back to b first.
    hover(2);
    QTest::mouseClick(left, Qt::LeftButton);
    EXPECT_EQ(ids(), (std::vector<std::string>{"cover", "b", "a", "c"}));
    // The selection follows the moved spread: b went from index 2 to 1.
    EXPECT_EQ(session.activeIndex(), 1);
    session.undo();
    EXPECT_EQ(ids(), (std::vector<std::string>{"cover", "a", "b", "c"}));

    // The session refuses moves past the cover or the end, and moves of the cover.
    for (const auto& [index, step] : std::vector<std::pair<int, int>>{{1, -1}, {3, 1}, {0, 1}, {2, 2}}) {
        // These calls bypass the buttons, so the session itself has to hold the rule. For example
        // 1 by -1 would take the cover's place, and both 3 by 1 and 2 by 2 would land on index 4
        // of a list that ends at 3.
        session.spreadListEdits().moveSpread(index, step);
        EXPECT_EQ(ids(), (std::vector<std::string>{"cover", "a", "b", "c"})) << index << " by " << step;
    }
}

// The cover may be deleted like a spread, though it cannot be moved. What is protected is the last
// item, whichever kind it is.
TEST_F(Strip, DeleteButtonOnlyWithMoreThanOneItem)
{
    open({cover(), ordinary("a")});
    auto* remove = child<QToolButton>("stripDelete");
    hover(0);
    ASSERT_TRUE(remove->isVisible());
    EXPECT_EQ(remove->toolTip(), QStringLiteral("Delete Cover"));
    hover(1);
    EXPECT_EQ(remove->toolTip(), QStringLiteral("Delete Spread"));

    // The tooltip check left the pointer on a, so without this the click would delete a instead of
    // the cover.
    hover(0);
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(ids(), std::vector<std::string>{"a"});
    EXPECT_EQ(session.activeIndex(), 0);
    EXPECT_TRUE(session.noticeBoard().notices().isEmpty()) << "deleting asks nothing and says nothing";

    // The list has changed, so item 0 is now a; hovering again asks for its buttons afresh.
    hover(0);
    EXPECT_FALSE(remove->isVisible()) << "the last item cannot be deleted";
    // The session refuses as well, so a caller other than the button cannot empty the list this
    // way.
    session.spreadListEdits().deleteSpread(0);
    EXPECT_EQ(ids(), std::vector<std::string>{"a"});
}

// Dragging carries the source row as text, and the drop turns it into a reorder in the session.
// Row 3 dropped on the cover ends at index 1, because index 0 stays with the cover.
TEST_F(Strip, DroppingOnTheCoverPutsTheSpreadFirstAfterIt)
{
    open({cover(), ordinary("a"), ordinary("b"), ordinary("c")});
    SpreadListModel* model = strip->model();
    EXPECT_FALSE(model->flags(model->index(0)) & Qt::ItemIsDragEnabled) << "the cover cannot be dragged";
    EXPECT_EQ(model->mimeData({model->index(0)}), nullptr);

    // mimeData() hands ownership to the caller, hence the unique_ptr.
    std::unique_ptr<QMimeData> data(model->mimeData({model->index(3)}));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->data(SpreadListModel::kReorderType), QByteArray("3"));
    // Row and column -1 with a valid parent is Qt's form for a drop on an item rather than between
    // items.
    EXPECT_TRUE(model->dropMimeData(data.get(), Qt::MoveAction, -1, -1, model->index(0)));
    EXPECT_EQ(ids(), (std::vector<std::string>{"cover", "c", "a", "b"}));
    EXPECT_EQ(session.activeIndex(), 1);

    // A drop on the item itself does nothing; the cover never leaves the front.
    std::unique_ptr<QMimeData> same(model->mimeData({model->index(2)}));
    // After the first drop row 2 holds a, so source and target are the same and the model reports
    // the drop as not taken.
    EXPECT_FALSE(model->dropMimeData(same.get(), Qt::MoveAction, -1, -1, model->index(2)));
    session.spreadListEdits().reorderSpread(0, 3);
    EXPECT_EQ(ids(), (std::vector<std::string>{"cover", "c", "a", "b"}));

    // Drags that did not start in the strip are ignored.
    QDragEnterEvent foreign(QPoint(10, 10), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // The event carries the strip's own data type, yet no drag was started here. A matching format
    // is thus not enough for the view to accept it.
    QApplication::sendEvent(strip->view()->viewport(), &foreign);
    EXPECT_FALSE(foreign.isAccepted());
}

TEST_F(Strip, AddCoverAndAddSpread)
{
    open({ordinary("a"), ordinary("b")});
    auto* addCover = child<QPushButton>("stripAddCover");
    auto* addSpread = child<QPushButton>("stripAddSpread");
    ASSERT_TRUE(addCover->isVisible());
    EXPECT_EQ(addCover->toolTip(), QStringLiteral("Add a front cover"));

    // Selecting b first makes the jump to index 0 visible; with the initial selection the check
    // would pass without any change.
    session.setActiveIndex(1);
    QTest::mouseClick(addCover, Qt::LeftButton);
    ASSERT_EQ(session.spreads().size(), 3u);
    EXPECT_TRUE(session.spreads().front()->isCover());
    EXPECT_EQ(session.activeIndex(), 0);
    EXPECT_EQ(noticeTexts(), QStringList{"Cover added"});
    EXPECT_FALSE(addCover->isVisible());
    EXPECT_EQ(labels(), (QStringList{"Cover", "Spread 1", "Spread 2"}));
    session.spreadListEdits().addCover();
    EXPECT_EQ(session.spreads().size(), 3u) << "one cover only";

    QTest::mouseClick(addSpread, Qt::LeftButton);
    EXPECT_EQ(session.spreads().size(), 4u);
    // A new spread goes to the end and is selected. With the cover at 0 and two spreads behind it
    // that is index 3, labelled "Spread 3".
    EXPECT_EQ(session.activeIndex(), 3);
    EXPECT_EQ(labels().back(), QStringLiteral("Spread 3"));
    // The add buttons are as large as a spread's picture.
    const int h = strip->pictureHeight();
    EXPECT_EQ(addSpread->size(), QSize(strip::itemWidth(h, 3.0), h));
}

// The copy is deep for spread and frames but shares the photo: frame objects and the spread id
// differ, while the image is the same reference and the crop has the same value.
TEST_F(Strip, DuplicateCopiesFramesWithNewIdsAfterTheSource)
{
    const PhotoRef placed = photo("p1");
    open({cover(), ordinary("a", placed), ordinary("b")});
    hover(1);
    QTest::mouseClick(child<QToolButton>("stripDuplicate"), Qt::LeftButton);
    ASSERT_EQ(session.spreads().size(), 4u);
    // Both references point into the session's current list, so nothing that replaces these
    // spreads may run before the last use.
    const Spread& source = *session.spreads()[1];
    const Spread& copy = *session.spreads()[2];
    EXPECT_EQ(session.activeIndex(), 2);
    EXPECT_NE(copy.id, source.id);
    // The source sets no left background, so the copy has to fall back to white too.
    EXPECT_EQ(copy.bgLeftOr(), "#ffffff");
    ASSERT_EQ(copy.left.size(), 1u);
    EXPECT_EQ(copy.left[0]->image, placed);
    EXPECT_EQ(copy.left[0]->crop, (Point{3, -2}));
    EXPECT_NE(copy.left[0].get(), source.left[0].get()) << "a crop change in the copy leaves the source alone";
    EXPECT_TRUE(copy.left[0]->id.starts_with("l-"));
    // The source's right frame was given no id, so this prefix comes from the duplication, which
    // names frames by their page.
    EXPECT_TRUE(copy.right[0]->id.starts_with("r-"));
    EXPECT_EQ(noticeTexts(), QStringList{"Spread duplicated"});
    session.spreadListEdits().duplicateSpread(0);
    EXPECT_EQ(session.spreads().size(), 4u) << "the cover is not duplicated";
}

// A stored value outside the range or not a whole number is replaced by the default, not pulled to
// the nearest limit: "400" gives 120, not 300, and "2.5" gives level 2. The picture height is at
// most the strip height less 44, so 200 at level 3 gives 156 and 90 at level 4 gives 46.
TEST_F(Strip, StoredPreferencesGiveHeightAndLevel)
{
    const struct {
        const char* height;
        const char* level;
        int stripHeight, sizeLevel, pictureHeight;
    } cases[] = {
        {"400", "0", 120, 2, 66},  {"abc", "2.5", 120, 2, 66}, {"90", "4", 90, 4, 46},
        {"300", "1", 300, 1, 185}, {"200", "3", 200, 3, 156},
    };
    for (const auto& c : cases) {
        // Stored before open(), since it is the newly built strip that has to take them up.
        preferences.setValue(strip::kHeightKey, QString::fromLatin1(c.height));
        preferences.setValue(strip::kScaleLevelKey, QString::fromLatin1(c.level));
        open({ordinary("a")});
        SCOPED_TRACE(c.height);
        EXPECT_EQ(strip->stripHeight(), c.stripHeight);
        EXPECT_EQ(strip->height(), c.stripHeight);
        EXPECT_EQ(strip->sizeLevel(), c.sizeLevel);
        EXPECT_EQ(strip->pictureHeight(), c.pictureHeight);
        EXPECT_EQ(child<QSlider>("stripSizeSlider")->value(), c.sizeLevel);
    }
}

TEST_F(Strip, SliderAndHandleChangeSizesAndStoreThem)
{
    open({ordinary("a"), ordinary("b")});
    auto* slider = child<QSlider>("stripSizeSlider");
    EXPECT_EQ(slider->toolTip(), QStringLiteral("Spread thumbnail size"));
    // One key step moves the slider from the default level 2 to 3, the same path a keyboard user
    // takes.
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(strip->sizeLevel(), 3);
    EXPECT_EQ(preferences.value(strip::kScaleLevelKey), QStringLiteral("3"));
    // 66 × 1.25 is 82.5, more than the 76 the strip has room for, so the room decides.
    EXPECT_EQ(strip->pictureHeight(), 76); // min(120 − 44, round(66 × 1.25))
    const QRect item = strip->view()->itemRect(strip->model()->index(0));
    EXPECT_EQ(item.size(), QSize(strip::itemWidth(76, 3.0), 76));

    // Dragging the top edge up makes the strip taller, within 90 … 300; stored on release.
    auto* handle = child<QWidget>("stripResizeHandle");
    // The press point is the origin of the drag: from y 3 to y -37 is 40 upwards, so 120 becomes
    // 160.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(20, 3));
    // Built by hand to say that the left button is held during the move, which is what makes it a
    // drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(20, -37), handle->mapToGlobal(QPointF(20, -37)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    EXPECT_EQ(strip->stripHeight(), 160);
    // Still unset halfway through the drag; the height is written once, on release, not at each
    // step.
    EXPECT_FALSE(preferences.value(strip::kHeightKey));
    // Far below the handle, so the height would fall under the minimum and is held at 90.
    QMouseEvent far(QEvent::MouseMove, QPointF(20, 900), handle->mapToGlobal(QPointF(20, 900)), Qt::NoButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(handle, &far);
    EXPECT_EQ(strip->stripHeight(), 90);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(20, 900));
    EXPECT_EQ(preferences.value(strip::kHeightKey), QStringLiteral("90"));

    session.project().startProject(albumSettings());
    session.changeSpreads(SpreadList());
    EXPECT_FALSE(child<QWidget>("stripSizeControl")->isVisible()) << "no size control for an empty list";
}

TEST_F(Strip, ClickSelectsAndChangesRepaintOnlyTheirRows)
{
    open({cover(), ordinary("a"), ordinary("b"), ordinary("c")});
    const QRect third = strip->view()->itemRect(strip->model()->index(2));
    QTest::mouseClick(strip->view()->viewport(), Qt::LeftButton, {}, third.center() + QPoint(0, third.height() / 4));
    EXPECT_EQ(session.activeIndex(), 2);

    QList<std::pair<int, int>> changed;
    // Connected after the click, so changes caused by the selection are not counted.
    QObject::connect(strip->model(), &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex& b) {
        changed.append({a.row(), b.row()});
    });
    // The update receives the present list and returns a new one. Only entry 3 becomes a new
    // object; the other three stay the same shared spreads, so the model should report row 3
    // alone.
    session.changeSpreads(SpreadUpdate([](const SpreadList& present) {
        auto items = present.toVector();
        // Spreads are shared, so the edit is made on a copy. Changing the original in place would
        // give the model no new object to notice.
        auto edited = std::make_shared<Spread>(*items[3]);
        edited->bgLeft = "#000000";
        items[3] = edited;
        return SpreadList(std::move(items));
    }));
    EXPECT_EQ(changed, (QList<std::pair<int, int>>{{3, 3}}));
}

// Pictures arrive later than they are asked for, so the test polls with QTRY, which keeps the
// event loop running meanwhile.
TEST_F(Strip, PicturesAreDrawnAtItemSizeAndRedrawnWhenPhotosArrive)
{
    auto p = std::make_shared<PoolPhoto>();
    p->id = "red";
    p->aspectRatio = 1.5;
    p->url.bytes = pngBytes(Qt::red);
    p->thumbBlob = p->url.bytes;
    open({ordinary("a", p), ordinary("b")});
    SpreadPictureCache* cache = strip->pictures();
    // The photo fills the left page's frame once its thumbnail is decoded and drawn.
    auto leftPageIsRed = [&] {
        // The picture is null until a first one has been drawn, so this counts as "not yet" rather
        // than as a failure.
        const QImage picture = cache->picture(session.spreads()[0]);
        if (picture.isNull())
            return false;
        // A quarter of the width is the middle of the left page, well away from the fold and the
        // edges. The limits leave room for small colour shifts from scaling.
        const QColor centre = picture.pixelColor(picture.width() / 4, picture.height() / 2);
        return centre.red() > 200 && centre.green() < 60;
    };
    QTRY_VERIFY(leftPageIsRed());
    QTRY_COMPARE(cache->pendingRenders(), 0);
    // Asking once more must be answered from the cache: the pending count was 0 before and has to
    // stay 0.
    const QImage picture = cache->picture(session.spreads()[0]);
    EXPECT_EQ(picture.size(), strip->view()->itemRect(strip->model()->index(0)).size());
    EXPECT_EQ(cache->pendingRenders(), 0) << "an unchanged spread is not drawn again";
}

TEST_F(Strip, ButtonsKeepToTheCornersClearOfTheClickThatSelects)
{
    // Picture heights 66 (the default), 46, 30 (the smallest) and 185.
    const struct {
        const char* height;
        const char* level;
    } sizes[] = {{"120", "2"}, {"90", "4"}, {"90", "1"}, {"300", "1"}};
    for (const auto& size : sizes) {
        preferences.setValue(strip::kHeightKey, QString::fromLatin1(size.height));
        preferences.setValue(strip::kScaleLevelKey, QString::fromLatin1(size.level));
        // Wide enough for three items of the largest pictures beside the add buttons.
        open({ordinary("a"), ordinary("b"), ordinary("c")}, 3200);
        SCOPED_TRACE(strip->pictureHeight());
        auto* toolbar = child<QWidget>("stripItemToolbar");
        auto* remove = child<QToolButton>("stripDelete");
        const QRect picture = item(1);
        // Right of the centre but on the item, so the buttons appear while the pointer is away
        // from the point clicked later.
        pointerTo(picture.center() + QPoint(picture.width() / 4, 0));
        ASSERT_TRUE(toolbar->isVisible());
        ASSERT_TRUE(remove->isVisible());
        const QPoint topCentre(picture.center().x(), picture.top() + 2);
        for (const QWidget* buttons : {toolbar, static_cast<QWidget*>(remove)}) {
            // geometry() is relative to the parent widget and is compared with viewport rectangles
            // here, so the buttons have to be children of the viewport.
            EXPECT_TRUE(picture.contains(buttons->geometry())) << buttons->objectName().toStdString();
            EXPECT_FALSE(buttons->geometry().contains(topCentre)) << buttons->objectName().toStdString();
            // Pictures tall enough to hold the toolbar in their lower half keep the middle free.
            if (strip->pictureHeight() >= 60) {
                EXPECT_FALSE(buttons->geometry().contains(picture.center())) << buttons->objectName().toStdString();
            }
        }
        EXPECT_FALSE(toolbar->geometry().intersects(remove->geometry()));

        // A click at the top centre selects the spread and does nothing else.
        clickAt(topCentre);
        // open() selected index 0, so 1 can only come from the click.
        EXPECT_EQ(session.activeIndex(), 1);
        EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "c"}));
    }
}

// Visibility follows the pointer, not the focus or the selection, until a key is pressed; then the
// buttons move to the active item.
TEST_F(Strip, ButtonsGoWhenThePointerLeaves)
{
    open({ordinary("a"), ordinary("b"), ordinary("c")});
    auto* toolbar = child<QWidget>("stripItemToolbar");
    auto* remove = child<QToolButton>("stripDelete");
    auto* title = child<QWidget>("stripTitleSection");

    // A click selects the item and gives the row the focus; the buttons still go with the pointer.
    clickAt(item(1).center());
    ASSERT_EQ(session.activeIndex(), 1);
    ASSERT_TRUE(toolbar->isVisible());
    // The title lies outside the viewport, so the pointer leaves the row while staying inside the
    // window.
    pointerTo(title->rect().center(), title);
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_FALSE(remove->isVisible());

    // Over the buttons the item keeps them; leaving from there takes them away.
    pointerTo(item(2).center());
    pointerTo(toolbar->geometry().center());
    EXPECT_TRUE(toolbar->isVisible());
    pointerTo(remove->geometry().center());
    EXPECT_TRUE(remove->isVisible());
    pointerTo(title->rect().center(), title);
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_FALSE(remove->isVisible());

    // Keys bring them back, over the active item.
    strip->activateWindow();
    // Key input needs an active window, and activation may take a few turns of the event loop.
    ASSERT_TRUE(QTest::qWaitForWindowActive(strip.get()));
    QTest::keyClick(strip->view(), Qt::Key_Left);
    // The click had selected index 1 and hovering over item 2 did not change that, so one step
    // left gives 0.
    ASSERT_EQ(session.activeIndex(), 0);
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_TRUE(item(0).contains(toolbar->geometry()));
    EXPECT_FALSE(child<QToolButton>("stripMoveLeft")->isEnabled());
}

TEST_F(Strip, ADoubleClickOnDeleteRemovesOneSpreadAndUndoBringsItBack)
{
    open({ordinary("a", photo("pa")), ordinary("b", photo("pb")), ordinary("c", photo("pc")), ordinary("d")}, 1600);
    auto* remove = child<QToolButton>("stripDelete");
    pointerTo(item(1).center());
    ASSERT_TRUE(remove->isVisible());
    // Kept from before the deletion, because the button hides and moves afterwards while the
    // pointer stays where it was.
    const QPoint onDelete = remove->geometry().center();
    // Sends two full clicks at one point. The first deletes b; c then slides into its place and
    // would be lost to the second if its buttons were already active.
    QTest::mouseDClick(strip->windowHandle(), Qt::LeftButton, {}, inWindow(onDelete));
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "c", "d"})) << "the next spread slid under the pointer, unarmed";
    EXPECT_FALSE(remove->isVisible());

    // Its buttons wait for the pointer to move further than a double click may wander.
    pointerTo(onDelete + QPoint(1, 1));
    EXPECT_FALSE(remove->isVisible());
    // Left and down from the button still lies on the item, so only the distance differs from the
    // move before.
    pointerTo(onDelete + QPoint(-12, 12));
    EXPECT_TRUE(remove->isVisible());
    EXPECT_EQ(remove->toolTip(), QStringLiteral("Delete Spread"));

    // The spread held photos: the notice can bring it back, selected.
    ASSERT_EQ(noticeTexts(), QStringList{"Spread deleted"});
    // A copy, not a reference: running the action removes the notice from the board, while its id
    // is still being used.
    const Notice notice = session.noticeBoard().notices().front();
    EXPECT_EQ(notice.action.label, QStringLiteral("Undo"));
    session.noticeBoard().runNoticeAction(notice.id);
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(session.activeIndex(), 1);
    EXPECT_TRUE(session.noticeBoard().notices().isEmpty());

    // An empty spread goes without a word.
    pointerTo(item(3).center());
    // The restored list has d at index 3. It holds no photo, so nothing is offered for undo.
    clickAt(remove->geometry().center());
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(session.noticeBoard().notices().isEmpty());
}
