/*
 * Checks the edits made to frames and their photos on the active spread: what changes, what stays,
 * how many undo steps are recorded and when the user is asked about duplicates. The fixture loads
 * an album with one filled spread, followed by the cover, and the tests edit it through the
 * session, then read the result back from the current spread, the pool and the notices. Placing
 * and dropping photos may stop at a question, so those tests answer it before they wait for the
 * edit to finish.
 */
#include "session/LayoutSessionFixture.h"
#include "session/LayoutArrangement.h"

#include <functional>
#include <set>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Name and size are set explicitly because a duplicate is recognised by these two and not by its
// id.
PhotoRef sizedPhoto(const std::string& id, const std::string& name, double size, double aspect = 1.5)
{
    auto p = std::make_shared<PoolPhoto>(*aspectPhoto(id, aspect));
    p->name = name;
    p->size = size;
    return p;
}

// Makes a frame whose zoom, rotation, mirroring and crop all differ from the defaults, so a test
// can see which of them an edit keeps and which it resets.
SlotRef dressedFrame(const std::string& id, double x, PhotoRef image, double scale, double rotation, bool flipH)
{
    auto f = std::make_shared<Slot>(*frameAt(id, x, 10, 40, 60, std::move(image)));
    f->scale = scale;
    f->rotation = rotation;
    f->flipH = flipH;
    f->crop = {90, 2};
    return f;
}

// A set, so the checks don't depend on the order in which a layout places the photos.
std::set<std::string> photoIdsOn(const Spread& spread)
{
    std::set<std::string> ids;
    for (const PhotoRef& photo : spreadPhotos(spread))
        ids.insert(photo->id);
    return ids;
}

class FrameOperations : public LayoutSessionFixture {
protected:
    PhotoRef a = sizedPhoto("a", "a.jpg", 1000);
    PhotoRef b = sizedPhoto("b", "b.jpg", 2000);

    // The left page holds a (zoomed, turned, mirrored) and an empty frame, the right page b.
    void openSpread()
    {
        Album album;
        album.settings = albumSettings();
        album.photos = PhotoList({a, b});
        // The spread comes first and the cover second, so index 1 selects the cover in the tests.
        album.spreads = SpreadList({spreadOf({dressedFrame("l-1", 5, a, 1.5, 4, true), frameAt("l-2", 50, 10, 40, 60)},
                                             {dressedFrame("r-1", 10, b, 2, -3, false)}),
                                    coverSpread()});
        waitFor(session.project().loadAlbum(album, QStringLiteral("proj_frames")));
    }

    QStringList poolIds() const
    {
        QStringList ids;
        for (const PhotoRef& photo : session.photos())
            ids << QString::fromStdString(photo->id);
        return ids;
    }
};

TEST_F(FrameOperations, EveryFrameEditIsOneStepThatUndoRestores)
{
    openSpread();
    // Builds a left page with its first frame moved to x = 7. The frame is copied first, since the
    // original is shared with the current spread and must stay as it is for undo. It is called
    // within each edit, so it reads the spread that was just loaded.
    const auto moved = [this] {
        SlotList left = current()->left;
        auto frame = std::make_shared<Slot>(*left[0]);
        frame->x = 7;
        left[0] = frame;
        return left;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"update one page", [&] { session.frameEdits().updateFrames(PageSide::Left, moved()); }},
        {"update both pages", [&] { session.frameEdits().updateFrames(moved(), {}); }},
        {"flip", [&] { session.frameEdits().flipSpread(); }},
        {"add empty frame", [&] { EXPECT_EQ(session.frameEdits().addEmptyFrame(), 2); }},
        {"remove frames",
         [&] {
             // Frames on both pages go in one call, which must still make a single step.
             session.frameEdits().removeFrames({{PageSide::Left, 1}, {PageSide::Right, 0}});
         }},
        {"zoom photo",
         [&] {
             session.frameEdits().zoomFramePhoto({PageSide::Left, 0}, 0.1);
         }},
        {"rotate photo",
         [&] {
             session.frameEdits().rotateFramePhoto({PageSide::Right, 0}, 1);
         }},
        {"flip photo",
         [&] {
             session.frameEdits().flipFramePhoto({PageSide::Left, 0}, false);
         }},
        {"pan photo",
         [&] {
             session.frameEdits().setFrameCrop({PageSide::Left, 0}, {1, 1});
         }},
        {"swap photos",
         [&] {
             session.frameEdits().swapFramePhotos({PageSide::Left, 0}, {PageSide::Right, 0});
         }},
        {"place photo",
         [&] {
             // c shares neither name nor size with a or b, so no question comes up and the wait
             // can end.
             waitFor(session.frameEdits().placePhoto({PageSide::Left, 1}, sizedPhoto("c", "c.jpg", 5)));
         }},
    };
    for (const auto& [what, edit] : edits) {
        const SpreadRef before = current();
        // Opening the picker adds no step, so the count of 1 below is the edit's alone.
        session.layout().openLayoutPicker({a, b});
        edit();
        EXPECT_EQ(undoSteps(), 1u) << what;
        EXPECT_NE(current(), before) << what;
        session.undo();
        // The references themselves are compared: undo brings back the very spread from before the
        // edit, not an equal copy.
        EXPECT_EQ(current(), before) << what;
        // Forget the redo step so that every edit starts from the same history.
        openSpread();
    }
}

TEST_F(FrameOperations, UpdatesCloseThePickerAndRecordNothingWhenNothingChanged)
{
    openSpread();
    const SpreadRef before = current();
    session.layout().openLayoutPicker({a, b});
    SlotList copies;
    for (const SlotRef& frame : before->left)
        copies.push_back(std::make_shared<Slot>(*frame));
    // The copies are new objects with equal values, so the edit has to compare contents to see
    // that nothing changed. The picker closes all the same.
    session.frameEdits().updateFrames(PageSide::Left, copies);
    EXPECT_EQ(undoSteps(), 0u);
    EXPECT_EQ(current(), before);
    EXPECT_FALSE(session.layout().layoutPicker().isOpen());

    session.frameEdits().zoomFramePhoto({PageSide::Right, 0}, 2); // 2 → 3, the largest zoom; then nothing more
    // The zoom is at its limit already, so this call changes nothing and the count stays at 1.
    session.frameEdits().zoomFramePhoto({PageSide::Right, 0}, 2);
    EXPECT_EQ(undoSteps(), 1u);
    session.frameEdits().zoomFramePhoto({PageSide::Left, 7}, 0.1); // no such frame
    EXPECT_EQ(undoSteps(), 1u);

    // Never the cover.
    session.setActiveIndex(1);
    session.frameEdits().updateFrames(PageSide::Left, {frameAt("l-9", 0, 0, 10, 10)});
    session.frameEdits().flipSpread();
    // The cover takes no empty frame, and -1 stands in for the index of a new one.
    EXPECT_EQ(session.frameEdits().addEmptyFrame(), -1);
    EXPECT_EQ(undoSteps(), 1u);
}

TEST_F(FrameOperations, FlipSelectAllAndEmptyFrames)
{
    openSpread();
    session.frameEdits().flipSpread();
    EXPECT_TRUE(noticeTexts().contains(QStringLiteral("Spread flipped")));
    EXPECT_EQ(current()->bgRight, std::optional<std::string>("#eeeeee"));
    // This frame was r-1 before, so flipping also gives frames an id that suits their new page.
    EXPECT_EQ(current()->left[0]->id, "l-1") << "b's frame comes over from the right page";
    EXPECT_EQ(current()->left[0]->image, b);

    session.frameEdits().selectAllFrames();
    ASSERT_TRUE(session.layout().layoutPicker().isOpen());
    // The left page's photos come first, then the right page's.
    EXPECT_EQ(idsOf(session.layout().layoutPicker().photos()), (std::vector<std::string>{"b", "a"}));

    // Takes away the frame with b, so a is the only photo left on the spread.
    session.frameEdits().removeFrames({{PageSide::Left, 0}});
    session.frameEdits().selectAllFrames();
    EXPECT_FALSE(session.layout().layoutPicker().isOpen()) << "one photo left";

    const int added = session.frameEdits().addEmptyFrame();
    // The result is the new frame's index in the left page's list, where it is added last.
    ASSERT_EQ(added, static_cast<int>(current()->left.size()) - 1);
    const Slot& frame = *current()->left[static_cast<std::size_t>(added)];
    EXPECT_EQ(frame.w, 36);
    EXPECT_FALSE(frame.image);
}

TEST_F(FrameOperations, PlacingAPhotoAsksAboutDuplicatesAndResetsOnlyItsPlacement)
{
    openSpread();
    const PhotoRef twin = sizedPhoto("twin", "a.jpg", 1000); // a's name and size
    session.setPoolSelection({twin});
    QFuture<void> placing = session.frameEdits().placePhoto({PageSide::Left, 1}, twin);
    // The question is up as soon as the call returns; the future finishes only after the answer.
    ASSERT_TRUE(session.noticeBoard().confirmRequest());
    EXPECT_EQ(session.noticeBoard().confirmRequest()->options.title, QStringLiteral("Duplicate photo"));
    EXPECT_EQ(session.noticeBoard().confirmRequest()->options.confirmLabel, QStringLiteral("Add again"));
    EXPECT_EQ(session.noticeBoard().confirmRequest()->message,
              QStringLiteral("\"a.jpg\" is already placed on this spread. Do you want to add it again?"));
    session.noticeBoard().answerConfirm(false);
    waitFor(placing);
    EXPECT_EQ(undoSteps(), 0u);
    // Cancelling places nothing, but it still empties the pool selection.
    EXPECT_TRUE(session.poolSelection().isEmpty());

    // Placed over a's frame: its rectangle, rotation and flips stay, crop and zoom reset.
    session.setPoolSelection({twin});
    placing = session.frameEdits().placePhoto({PageSide::Left, 0}, twin);
    session.noticeBoard().answerConfirm(true);
    waitFor(placing);
    const Slot& frame = *current()->left[0];
    EXPECT_EQ(frame.image, twin);
    EXPECT_EQ(frame.crop, (Point{0, 0}));
    // The frame's zoom was 1.5 and its crop {90, 2}; both belonged to the old photo's placement.
    EXPECT_EQ(frame.scale, std::optional<double>(1));
    EXPECT_EQ(frame.rotation, std::optional<double>(4));
    EXPECT_EQ(frame.flipH, std::optional<bool>(true));
    EXPECT_EQ(frame.x, 5);
    EXPECT_TRUE(session.poolSelection().isEmpty());
    EXPECT_EQ(undoSteps(), 1u);
}

TEST_F(FrameOperations, SwappingMovesOnlyThePhotos)
{
    openSpread();
    session.setPoolSelection({a});
    // A frame dropped on another: the photos change places and the selection is emptied.
    session.frameEdits().swapFramePhotos({PageSide::Right, 0}, {PageSide::Left, 0});
    EXPECT_TRUE(session.poolSelection().isEmpty());
    const Slot& left = *current()->left[0];
    const Slot& right = *current()->right[0];
    EXPECT_EQ(left.image, b);
    EXPECT_EQ(right.image, a);
    // Zoom, rotation and position stay with the frame: the left one keeps 1.5, 4 and 5 though it
    // now shows b.
    EXPECT_EQ((std::vector<double>{left.scaleOr1(), left.rotationOr0(), left.x}), (std::vector<double>{1.5, 4, 5}));
    EXPECT_EQ((std::vector<double>{right.scaleOr1(), right.rotationOr0(), right.x}), (std::vector<double>{2, -3, 10}));
    EXPECT_TRUE(left.isFlippedH());
    EXPECT_FALSE(right.isFlippedH());
    // The crops had been set for the other photo, so both go back to the middle.
    EXPECT_EQ(left.crop, (Point{0, 0}));
    EXPECT_EQ(right.crop, (Point{0, 0}));

    // Into an empty frame, and onto itself (nothing).
    session.frameEdits().swapFramePhotos({PageSide::Left, 0}, {PageSide::Left, 1});
    // Swapping with an empty frame amounts to moving the photo, which leaves the first frame
    // empty.
    EXPECT_FALSE(current()->left[0]->image);
    EXPECT_EQ(current()->left[1]->image, b);
    session.frameEdits().swapFramePhotos({PageSide::Left, 1}, {PageSide::Left, 1});
    // One step for each of the two real swaps and none for the frame dropped on itself.
    EXPECT_EQ(undoSteps(), 2u);
}

TEST_F(FrameOperations, DroppedFilesJoinThePoolAndOnlyConfirmedDuplicatesArePlaced)
{
    openSpread();
    // d1 repeats the name and size of a, and d2 those of b; the two new photos match nothing on
    // the spread.
    const QList<PhotoRef> dropped = {sizedPhoto("n1", "new1.jpg", 10), sizedPhoto("d1", "a.jpg", 1000),
                                     sizedPhoto("n2", "new2.jpg", 20), sizedPhoto("d2", "b.jpg", 2000)};
    QFuture<void> dropping = session.frameEdits().dropPhotosOnPage(PageSide::Right, dropped);
    ASSERT_TRUE(session.noticeBoard().confirmRequest());
    EXPECT_EQ(session.noticeBoard().confirmRequest()->options.title, QStringLiteral("Duplicate photos"));
    EXPECT_EQ(session.noticeBoard().confirmRequest()->options.confirmLabel, QStringLiteral("Add anyway"));
    EXPECT_EQ(session.noticeBoard().confirmRequest()->message,
              QStringLiteral("The following photo(s) are already placed on this spread:\na.jpg, b.jpg\n\n"
                             "Do you want to add them anyway?\n(Click Cancel to add only the ones that aren't "
                             "duplicates)"));
    session.noticeBoard().answerConfirm(false);
    waitFor(dropping);
    // Cancelling keeps only d1 and d2 off the spread, while the new photos are still placed.
    EXPECT_EQ(photoIdsOn(*current()), (std::set<std::string>{"a", "b", "n1", "n2"}));
    // All four dropped photos join the pool in the order they came, including the duplicates that
    // weren't placed.
    EXPECT_EQ(poolIds(), (QStringList{"a", "b", "n1", "d1", "n2", "d2"}));
    EXPECT_EQ(undoSteps(), 1u);

    // Only duplicates, cancelled: nothing at all, not even the pool.
    session.setPoolSelection({a});
    dropping = session.frameEdits().dropPhotosOnPage(PageSide::Left, {sizedPhoto("d3", "a.jpg", 1000)});
    session.noticeBoard().answerConfirm(false);
    waitFor(dropping);
    EXPECT_EQ(session.photos().size(), 6u);
    EXPECT_TRUE(session.poolSelection().isEmpty());
    EXPECT_EQ(undoSteps(), 1u);

    // Confirmed: all of them, and photos already in the pool are not added twice.
    dropping = session.frameEdits().dropPhotosOnPage(PageSide::Left, {sizedPhoto("d4", "b.jpg", 2000), session.photos()[2]});
    session.noticeBoard().answerConfirm(true);
    waitFor(dropping);
    // Of the two photos, d4 is new to the pool and photos()[2] is n1, which is there already, so
    // six become seven.
    EXPECT_EQ(session.photos().size(), 7u);
    EXPECT_TRUE(photoIdsOn(*current()).count("d4"));
}

TEST_F(FrameOperations, AFramesPhotoDroppedOnAPageRelaysThatPage)
{
    openSpread();
    session.frameEdits().dropFramePhotoOnPage({PageSide::Left, 0}, PageSide::Right);
    EXPECT_FALSE(current()->left[0]->image) << "the source frame stays, empty";
    std::set<std::string> right;
    for (const PhotoRef& photo : imagesOf(current()->right))
        right.insert(photo->id);
    // The dropped photo joins b, which was already on that page; a set is used because the new
    // layout may order them either way.
    EXPECT_EQ(right, (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(undoSteps(), 1u);
}

TEST_F(FrameOperations, ACorrectedAspectReachesPoolAndFramesAndClampsCrops)
{
    openSpread();
    // l-1 is 40 × 60 % of a 12 × 8 page: 160 × 160 units; a at 1.5 zoomed 1.5 leaves
    // (360 − 160) / 2 = 100 across, so its crop {90, 2} fits; square, only 40 would.
    session.correctPhotoAspect(QStringLiteral("a"), 1501, 1000); // within 0.002: ignored
    // 1501 / 1000 is 1.501, only 0.001 away from 1.5, so even the photo record stays the same
    // object.
    EXPECT_EQ(session.photos()[0], a);

    session.correctPhotoAspect(QStringLiteral("a"), 1000, 1000);
    const PhotoRef corrected = session.photos()[0];
    EXPECT_EQ(corrected->aspectRatio, 1);
    EXPECT_EQ(current()->left[0]->image, corrected);
    // Square and zoomed 1.5, the photo measures 240 units in a frame of 160, leaving (240 − 160) /
    // 2 = 40 each way. The 90 across is cut to 40 and the 2 down still fits.
    EXPECT_EQ(current()->left[0]->crop, (Point{40, 2}));
    EXPECT_EQ(undoSteps(), 1u);
    session.undo();
    EXPECT_EQ(current()->left[0]->crop, (Point{90, 2}));
    // Undo takes back the crop but not the correction, so the restored frame must point to the new
    // record instead of the one it held before.
    EXPECT_EQ(current()->left[0]->image, corrected) << "the photo keeps its corrected aspect";

    // No crop moves: the record is replaced without a step.
    session.correctPhotoAspect(QStringLiteral("b"), 1600, 1000);
    EXPECT_EQ(session.photos()[1]->aspectRatio, 1.6);
    // The frame has to point to the new record too, or the pool and the spread would hold
    // different versions of b.
    EXPECT_EQ(current()->right[0]->image, session.photos()[1]);
    // At 1.6 and zoom 2 the photo is 512 units wide, which leaves 176 across, so the crop of 90
    // stays. The earlier step was undone, so the count is 0.
    EXPECT_EQ(undoSteps(), 0u);
}

} // namespace
