/*
 * Checks how removing photos from the pool reaches the pool selection, the placed frames, the
 * cover and the undo history. SetUp builds a known album through the session's own calls, with a
 * filled cover at index 0 and one ordinary spread at index 1, so that photo a sits in several
 * kinds of place at once. The tests note the length of the history before they act and compare it
 * afterwards, since a deletion should add one step when it changes a placement and none when it
 * does not.
 */
#include "session/SpreadBuilders.h"
#include "support/SessionFixture.h"

using namespace quillory;
using namespace quillory::testing;

class PoolOperations : public SessionFixture {
protected:
    PhotoRef a = photo("a");
    PhotoRef b = photo("b");
    PhotoRef c = photo("c");

    // Also called by hand in a loop below, so it has to give the same three-photo album when the
    // session already holds one. The project is started first because that replaces whatever was
    // open.
    void SetUp() override
    {
        session.project().startProject(albumSettings());
        session.addPhotos({a, b, c});
        auto cover = std::make_shared<Spread>(*coverSpread());
        cover->cover.backImage = a;
        cover->cover.frontImage = b;
        cover->cover.logo = a;
        cover->cover.title = "Summer";
        // Crop, scale, rotation and flip all get unusual values, so a test can tell which of them
        // outlive the photo. Only the crop belongs to the photo and goes back to zero.
        auto zoomed = std::make_shared<Slot>(*frameAt("l-2", 50, 0, 50, 100, a));
        zoomed->crop = Point{-12, 4};
        zoomed->scale = 1.5;
        zoomed->rotation = 10;
        zoomed->flipH = true;
        session.changeSpreads(
            SpreadList({cover, spreadOf({frameAt("l-1", 0, 0, 50, 100, b), zoomed}, {frameAt("r-1", 10, 10, 80, 80, c)})}));
    }

    SpreadRef cover() const { return session.spreads()[0]; }
    SpreadRef spread() const { return session.spreads()[1]; }
};

TEST_F(PoolOperations, DeletingAPhotoEmptiesEveryPlacement)
{
    // Kept as a pointer: the later comparison shows that a frame without the deleted photo stays
    // the same object and is not copied.
    const SlotRef untouched = spread()->right[0];
    const std::size_t steps = session.history().past.size();
    session.setPoolSelection({a, c});
    session.deletePhoto("a");

    EXPECT_EQ(idsOf(session.photos().toVector()), (std::vector<std::string>{"b", "c"}));
    ASSERT_EQ(session.poolSelection().size(), 1);
    EXPECT_EQ(session.poolSelection()[0]->id, "c");
    const CoverFields& fields = cover()->cover;
    EXPECT_FALSE(fields.backImage);
    EXPECT_EQ(fields.backModeOr(), "color") << "the back shows its colour";
    EXPECT_FALSE(fields.logo);
    EXPECT_EQ(fields.frontImage, b);

    const Slot& emptied = *spread()->left[1];
    EXPECT_FALSE(emptied.image);
    EXPECT_EQ(emptied.crop, Point{});
    EXPECT_EQ(emptied.scale, 1.5);
    EXPECT_EQ(emptied.rotation, 10);
    EXPECT_EQ(emptied.flipH, true);
    EXPECT_EQ(emptied.id, "l-2");
    EXPECT_EQ(spread()->right[0], untouched);
    EXPECT_EQ(session.history().past.size(), steps + 1) << "one undoable step";

    session.undo();
    EXPECT_EQ(cover()->cover.backImage, a) << "placements come back";
    // Photos b and c remain. The restored cover refers to photo a although the pool no longer
    // lists it.
    EXPECT_EQ(session.photos().size(), 2u) << "the pool is not under undo";
}

TEST_F(PoolOperations, DeletingAnUnplacedPhotoRecordsNoStep)
{
    const PhotoRef loose = photo("loose");
    session.addPhotos({loose});
    const std::size_t steps = session.history().past.size();
    session.deletePhoto("loose");
    EXPECT_EQ(session.photos().size(), 3u);
    EXPECT_EQ(session.history().past.size(), steps);
}

TEST_F(PoolOperations, DeletingTheSelectionNamesHowMany)
{
    struct Case {
        QList<PhotoRef> selection;
        QString notice;
        std::size_t left;
    };
    // Every photo here is placed somewhere, so both deletions record a step. Three photos less one
    // leaves 2, three less two leaves 1.
    const Case cases[] = {{{b}, "Deleted 1 photo", 2}, {{a, c}, "Deleted 2 photos", 1}};
    for (const Case& k : cases) {
        SetUp();
        session.setPoolSelection(k.selection);
        const std::size_t steps = session.history().past.size();
        session.deleteSelectedPhotos();
        EXPECT_EQ(session.photos().size(), k.left);
        EXPECT_TRUE(session.poolSelection().isEmpty());
        EXPECT_EQ(noticeTexts().last(), k.notice);
        EXPECT_EQ(session.history().past.size(), steps + 1);
    }
    const std::size_t notices = session.noticeBoard().notices().size();
    session.deleteSelectedPhotos();
    EXPECT_EQ(session.noticeBoard().notices().size(), notices) << "nothing selected, nothing said";
}

TEST_F(PoolOperations, DeleteAllAsksFirstThenLeavesOneEmptyFullPageFramePerPage)
{
    const std::size_t steps = session.history().past.size();
    // The question is raised before the call returns, but the future finishes only after an answer
    // and a turn of the event loop, hence settle.
    QFuture<void> cancelled = session.deleteAllPhotos();
    ASSERT_TRUE(session.noticeBoard().confirmRequest());
    session.noticeBoard().answerConfirm(false);
    settle();
    EXPECT_TRUE(cancelled.isFinished());
    EXPECT_EQ(session.photos().size(), 3u);

    session.setPoolSelection({a});
    QFuture<void> confirmed = session.deleteAllPhotos();
    // Copied out, because the request is gone once it has been answered.
    const ConfirmRequest request = *session.noticeBoard().confirmRequest();
    EXPECT_EQ(request.message, "Are you sure you want to delete all photos from the pool and spreads? This will also "
                               "reset layouts to a single slot.");
    EXPECT_EQ(request.options.title, "Delete all photos");
    EXPECT_EQ(request.options.confirmLabel, "Delete all");
    EXPECT_TRUE(request.options.danger);
    session.noticeBoard().answerConfirm(true);
    settle();
    EXPECT_TRUE(confirmed.isFinished());

    EXPECT_TRUE(session.photos().empty());
    EXPECT_TRUE(session.poolSelection().isEmpty());
    const CoverFields& fields = cover()->cover;
    EXPECT_FALSE(fields.backImage || fields.frontImage || fields.logo);
    EXPECT_EQ(fields.title, "Summer");
    // Unlike deleting the back photo alone, which turns the back to "color", this keeps the mode
    // at "photo" with no image.
    EXPECT_EQ(fields.backModeOr(), "photo") << "other cover fields unchanged";
    for (const PageSide side : kPageSides) {
        const SlotList& page = spread()->page(side);
        ASSERT_EQ(page.size(), 1u);
        const Slot& frame = *page[0];
        // Only the prefix is compared, as the rest of the id is not fixed.
        EXPECT_EQ(frame.id.substr(0, 4), side == PageSide::Right ? "r-0." : "l-0.");
        EXPECT_EQ((std::vector<double>{frame.x, frame.y, frame.w, frame.h}), (std::vector<double>{0, 0, 100, 100}));
        EXPECT_FALSE(frame.image);
        EXPECT_EQ(frame.crop, Point{});
    }
    EXPECT_EQ(session.history().past.size(), steps + 1) << "one undoable step";

    // An empty pool asks nothing.
    session.deleteAllPhotos();
    EXPECT_FALSE(session.noticeBoard().confirmRequest());
}
