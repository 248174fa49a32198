/*
 * Tests the edits that lay out a whole page: applying a template, reflowing after a photo is
 * removed, and dropping a frame's photo on a page. Each test opens one spread through openWith(),
 * which leaves no undo steps, so undoSteps() counts the edits that took effect. An edit naming an
 * unknown template or a missing frame must leave that count as it was.
 */
#include "session/LayoutSessionFixture.h"

using namespace quillory;
using namespace quillory::testing;

using PageOperations = LayoutSessionFixture;

namespace {

SlotRef placedFrame(const std::string& id, double x, const std::string& photoId, double scale = 1)
{
    // Starts from a plain frame and sets crop, zoom, rotation and flip away from their defaults,
    // so a test can see which of them an edit resets and which it keeps.
    auto f = std::make_shared<Slot>(*frameAt(id, x, 3.8, 15, 92.5, aspectPhoto(photoId, 1.5)));
    f->scale = scale;
    f->crop = {4, 0};
    f->rotation = 3;
    f->flipH = true;
    return f;
}

} // namespace

TEST_F(PageOperations, ATemplateTakesThePagesPhotosInOrder)
{
    SlotList six;
    // Six photos for a template of four frames: p4 and p5 have no place and leave the page.
    for (int i = 0; i < 6; ++i)
        six.push_back(placedFrame(std::string("l-").append(std::to_string(i)), 2.5 + 16 * i,
                                  std::string("p").append(std::to_string(i)), 1.5));
    openWith({spreadOf(six, {})});
    // The picker offers photos that are not on the page. The template must take the page's own
    // photos all the same, and close the picker.
    session.layout().openLayoutPicker({aspectPhoto("x", 1), aspectPhoto("y", 1)});

    session.frameEdits().applyPageTemplate(PageSide::Left, QStringLiteral("grid4"));
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_FALSE(session.layout().layoutPicker().isOpen());
    const SlotList& left = current()->left;
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(idsOf(imagesOf(left)), (std::vector<std::string>{"p0", "p1", "p2", "p3"}));
    for (const auto& f : left) {
        // rfind with position 0 can match at the start alone, so this checks that the new id
        // carries the prefix of its page.
        EXPECT_EQ(f->id.rfind("l-", 0), 0u);
        EXPECT_EQ(f->crop, (Point{0, 0}));
        EXPECT_EQ(f->scale, std::optional<double>(1));
        EXPECT_FALSE(f->rotation || f->flipH || f->flipV);
    }
    // The margin of 10 is 2.5 % of the width, so half the gap of 5 is 0.625 %. The second column
    // starts at 50.625, stored as 50.6.
    EXPECT_DOUBLE_EQ(left[0]->x, 2.5);
    EXPECT_DOUBLE_EQ(left[1]->x, 50.6) << "past the middle by half the gap, to one decimal";

    // A page without frames gets empty ones.
    session.frameEdits().applyPageTemplate(PageSide::Right, QStringLiteral("vsplit"));
    ASSERT_EQ(current()->right.size(), 2u);
    EXPECT_FALSE(current()->right[0]->image);
    EXPECT_EQ(current()->right[1]->id.rfind("r-", 0), 0u);
    EXPECT_EQ(undoSteps(), 2u);

    session.frameEdits().applyPageTemplate(PageSide::Right, QStringLiteral("nonsense"));
    EXPECT_EQ(undoSteps(), 2u);
}

TEST_F(PageOperations, ReflowingLaysOutTheRemainingPhotosAndKeepsTheirZoom)
{
    openWith({spreadOf({placedFrame("l-0", 2.5, "a", 1.5), placedFrame("l-1", 20, "b"), frameAt("l-2", 40, 4, 10, 10),
                        placedFrame("l-3", 60, "c", 2)},
                       {placedFrame("r-0", 2.5, "only")})});
    // Index 1 is the frame of photo "b"; its photo is removed and the others are laid out again.
    session.frameEdits().reflowPage({PageSide::Left, 1});
    EXPECT_EQ(undoSteps(), 1u);
    const SlotList& left = current()->left;
    ASSERT_EQ(left.size(), 2u) << "the removed photo and the empty frame are gone";
    EXPECT_EQ(idsOf(imagesOf(left)), (std::vector<std::string>{"a", "c"}));
    // The zoom moves with its photo, so "c" brings its 2 from the fourth frame to the second.
    // Crop, rotation and flip are reset.
    EXPECT_EQ(left[0]->scale, std::optional<double>(1.5));
    EXPECT_EQ(left[1]->scale, std::optional<double>(2));
    EXPECT_EQ(left[0]->crop, (Point{0, 0}));
    EXPECT_FALSE(left[0]->rotation || left[0]->flipH);
    // The frame stood at 3.8 before, so the tight tolerance proves a new position: the margin of
    // 10 is 2.5 % of the width and, at 12 × 8, 3.75 % of the height.
    EXPECT_NEAR(left[0]->y, 3.75, 1e-9) << "laid out inside the margins";

    // Removing the only photo leaves one empty full-page frame, margins ignored.
    session.frameEdits().reflowPage({PageSide::Right, 0});
    ASSERT_EQ(current()->right.size(), 1u);
    const Slot& blank = *current()->right[0];
    EXPECT_FALSE(blank.image);
    EXPECT_EQ(blank.id.rfind("r-", 0), 0u);
    EXPECT_EQ((std::vector<double>{blank.x, blank.y, blank.w, blank.h}), (std::vector<double>{0, 0, 100, 100}));
    EXPECT_EQ(undoSteps(), 2u);

    session.frameEdits().reflowPage({PageSide::Right, 7});
    EXPECT_EQ(undoSteps(), 2u) << "no such frame: nothing happens";
}

TEST_F(PageOperations, ADraggedPhotoDroppedOnAPageReLaysOutThatPage)
{
    openWith({spreadOf({placedFrame("l-0", 2.5, "a"), placedFrame("l-1", 50, "b")}, {placedFrame("r-0", 2.5, "c")})});
    // Holds on to the frame as it was before the edit, to compare its id and position afterwards.
    const SlotRef source = current()->left[0];

    // Onto the other page: the source frame stays, empty.
    session.frameEdits().dropFramePhotoOnPage({PageSide::Left, 0}, PageSide::Right);
    EXPECT_EQ(undoSteps(), 1u);
    const SlotList& left = current()->left;
    ASSERT_EQ(left.size(), 2u);
    EXPECT_FALSE(left[0]->image);
    EXPECT_EQ(left[0]->id, source->id);
    EXPECT_DOUBLE_EQ(left[0]->x, source->x);
    EXPECT_EQ(left[0]->crop, (Point{0, 0}));
    // The dropped photo goes behind those already on the page.
    EXPECT_EQ(idsOf(imagesOf(current()->right)), (std::vector<std::string>{"c", "a"}));

    // Onto its own page: the source frame disappears with the re-layout.
    session.undo();
    // The undo has put "a" back in the first frame. Dropped on its own page it moves to the end,
    // giving "b", "a".
    session.frameEdits().dropFramePhotoOnPage({PageSide::Left, 0}, PageSide::Left);
    EXPECT_EQ(idsOf(imagesOf(current()->left)), (std::vector<std::string>{"b", "a"}));
    // The last entry in the history is the state before the drop, so this shows that the other
    // page was left alone.
    EXPECT_EQ(current()->right, session.history().past.back()[0]->right);

    // A frame that is no longer there: nothing happens.
    session.frameEdits().dropFramePhotoOnPage({PageSide::Left, 7}, PageSide::Left);
    // The undo took the first step away and the second drop added one; the refused drop adds none.
    EXPECT_EQ(undoSteps(), 1u);
}
