/*
 * Checks how frames are laid out again when the margin or gap changes, whether by slider, by
 * single changes, by evening out or by applying the spacing to all spreads. A drag runs from
 * spacingDragStart through spacingChange calls to spacingDragEnd, which records the single undo
 * step; a change outside a drag records its own. Frame positions are percentages while the margin
 * is in page units, so the expected values come from dividing by the page width of 400.
 */
#include "session/LayoutSessionFixture.h"

using namespace quillory;
using namespace quillory::testing;

using SpacingEdit = LayoutSessionFixture;

namespace {

// A hand-adjusted left page (two photos, slightly off the grid, and a stray empty frame) and
// a right page with one photo.
SpreadRef handAdjusted()
{
    return spreadOf({frameAt("l-a", 2.6, 3.9, 46.9, 92.1, aspectPhoto("a", 1.5)),
                     frameAt("l-b", 50.3, 3.7, 47.1, 92.3, aspectPhoto("b", 0.8)), frameAt("l-c", 40, 40, 10, 10)},
                    {frameAt("r-a", 2.5, 3.8, 95, 92.5, aspectPhoto("c", 1.5))});
}

struct Rect {
    double x, y, w, h;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Lists the left page's frames and then the right page's, so equal results mean the same
// rectangles in the same order. It lets separately built spreads be compared, which pointers could
// not do; ids and photos are left out.
std::vector<Rect> rectsOf(const Spread& spread)
{
    std::vector<Rect> rects;
    for (const SlotList* page : {&spread.left, &spread.right})
        for (const auto& f : *page)
            rects.push_back({f->x, f->y, f->w, f->h});
    return rects;
}

// The first value is the margin and the second the gap. An empty one leaves that setting as it is.
SpacingPatch margin(double value)
{
    return SpacingPatch{value, std::nullopt};
}

} // namespace

TEST_F(SpacingEdit, ATenMoveSliderDragIsOneUndoStep)
{
    openWith({handAdjusted()});
    const SpreadRef before = current();
    session.spacingDragStart();
    for (int value = 11; value <= 20; ++value) {
        session.spacingChange(margin(value));
        EXPECT_EQ(undoSteps(), 0u) << "no step while dragging";
    }
    session.spacingDragEnd();
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_FALSE(session.isSpacingDragActive());
    EXPECT_EQ(session.settings()->margin, 20);
    const SpreadRef after = current();
    ASSERT_EQ(after->left.size(), 2u) << "the stray empty frame goes";
    EXPECT_DOUBLE_EQ(after->left[0]->x, 5) << "margin 20 of a 400-unit page";

    session.undo();
    // Compares pointers: undo and redo bring back the very same spread objects, not equal copies.
    EXPECT_EQ(current(), before);
    EXPECT_EQ(session.settings()->margin, 20) << "the setting is not undone";
    session.redo();
    EXPECT_EQ(current(), after);

    // Every move re-spaced the arrangement taken at the start, so ten small moves give what
    // one jump gives.
    session.undo();
    // Undo left the margin at 20, so it is put back by hand to give the single jump the same start
    // as the ten moves.
    session.changeSettings([](AlbumSettings& s) { s.margin = 10; });
    session.spacingDragStart();
    session.spacingChange(margin(20));
    session.spacingDragEnd();
    EXPECT_EQ(rectsOf(*current()), rectsOf(*after));
}

TEST_F(SpacingEdit, KeyboardChangesMakeOneStepEach)
{
    openWith({handAdjusted()});
    // With no drag started, each call is complete in itself and records a step.
    session.spacingChange(SpacingPatch{std::nullopt, 6});
    session.spacingChange(SpacingPatch{std::nullopt, 7});
    EXPECT_EQ(undoSteps(), 2u);
    EXPECT_EQ(session.settings()->gap, 7);
    EXPECT_EQ(session.settings()->margin, 10);
}

TEST_F(SpacingEdit, ADragBackToItsStartValueEvensOutTheGaps)
{
    openWith({handAdjusted()});
    session.spacingDragStart();
    session.spacingChange(margin(14));
    // The margin ends at its starting value of 10, yet the frames have left their hand-adjusted
    // places, so the drag still counts as a step.
    session.spacingChange(margin(10));
    session.spacingDragEnd();
    EXPECT_EQ(undoSteps(), 1u);
    const std::vector<Rect> dragged = rectsOf(*current());

    // Returns to the hand-adjusted frames, and evening them out replaces the undone step, which is
    // why the count is 1 again.
    session.undo();
    session.evenOutGaps();
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_EQ(rectsOf(*current()), dragged);
    EXPECT_EQ(noticeTexts().last(), QStringLiteral("Spacing reset without changing the layout"));
}

TEST_F(SpacingEdit, EvenOutGapsKeepsEmptyFramesOnlyOnPagesWithoutPhotos)
{
    // The left page has a photo, so its empty frame goes. The right page has none, so both of its
    // empty frames stay and are spaced.
    openWith({spreadOf({frameAt("l-a", 2.6, 3.9, 46.9, 92.1, aspectPhoto("a", 1.5)), frameAt("l-c", 60, 40, 30, 10)},
                       {frameAt("r-1", 3, 4, 45, 90), frameAt("r-2", 51, 4, 45, 90)})});
    session.evenOutGaps();
    EXPECT_EQ(undoSteps(), 1u);
    ASSERT_EQ(current()->left.size(), 1u);
    EXPECT_EQ(current()->left[0]->id, "l-a");
    ASSERT_EQ(current()->right.size(), 2u);
    // On the margin at the outer edge; half a gap past the middle, to one decimal.
    EXPECT_DOUBLE_EQ(current()->right[0]->x, 2.5);
    EXPECT_DOUBLE_EQ(current()->right[1]->x, 50.6);
}

TEST_F(SpacingEdit, OnTheCoverADragIsOneStepThatChangesNothing)
{
    openWith({coverSpread(), handAdjusted()});
    const SpreadList before = session.spreads();
    session.spacingDragStart();
    session.spacingChange(margin(15));
    session.spacingChange(margin(16));
    session.spacingDragEnd();
    // The drag is recorded although no frame moved, because the setting did change. Evening out
    // below changes nothing and so adds neither step nor notice.
    EXPECT_EQ(undoSteps(), 1u);
    EXPECT_TRUE(session.spreads().isSameAs(before));
    EXPECT_EQ(session.settings()->margin, 16);

    session.evenOutGaps();
    EXPECT_EQ(undoSteps(), 1u) << "covers are never re-spaced";
    EXPECT_TRUE(noticeTexts().filter(QStringLiteral("Spacing reset")).isEmpty());
}

TEST_F(SpacingEdit, ASpreadMadeCurrentDuringADragIsNotGivenTheOthersFrames)
{
    openWith({handAdjusted(), spreadOf({frameAt("l-z", 10, 10, 80, 80, aspectPhoto("z", 1))}, {}, "spread2")});
    session.spacingDragStart();
    session.spacingChange(margin(12));
    // The frames taken at the start belong to the first spread. Moves after the switch must work
    // from the second spread's own frames, or photo z would be lost.
    session.setActiveIndex(1);
    session.spacingChange(margin(14));
    session.spacingDragEnd();
    ASSERT_EQ(current()->left.size(), 1u);
    EXPECT_EQ(current()->left[0]->image->id, "z");
    // 14 of 400 is 3.5 percent, so the newly current spread follows the latest margin.
    EXPECT_DOUBLE_EQ(current()->left[0]->x, 3.5);
}

TEST_F(SpacingEdit, ASpreadReachingAcrossTheCreaseIsDraggedAsOneCanvas)
{
    // The middle photo starts on the left page and lies mostly on the right one.
    openWith({spreadOf(
        {frameAt("l-a", 2.5, 3.8, 66, 92.5, aspectPhoto("a", 1.5)), frameAt("l-b", 70, 3.8, 70, 92.5, aspectPhoto("b", 1))},
        {frameAt("r-c", 41.2, 3.8, 56.3, 92.5, aspectPhoto("c", 1))})});
    session.spacingDragStart();
    for (int value = 11; value <= 14; ++value)
        session.spacingChange(margin(value));
    session.spacingDragEnd();
    EXPECT_EQ(undoSteps(), 1u);
    ASSERT_EQ(current()->left.size(), 1u);
    ASSERT_EQ(current()->right.size(), 2u);
    // The frame ran from 70 to 140 across two pages of 100, so its centre at 105 lies on the right
    // page. Its id takes that page's prefix.
    EXPECT_EQ(current()->right[0]->id, "r-b") << "moved to the page holding its centre";
    EXPECT_EQ(current()->right[0]->image->id, "b");
    EXPECT_DOUBLE_EQ(current()->left[0]->x, 3.5) << "the new margin at the outer edge";
}

TEST_F(SpacingEdit, ApplyToAllSpreadsRespacesEveryOrdinarySpreadInOneStep)
{
    openWith({coverSpread(), handAdjusted(), handAdjusted()});
    const SpreadRef cover = session.spreads()[0];
    session.setActiveIndex(1);
    session.spacingChange(margin(20));
    ASSERT_EQ(undoSteps(), 1u) << "the slider re-spaced the current spread";
    EXPECT_NE(rectsOf(*session.spreads()[1]), rectsOf(*session.spreads()[2]));

    session.applySpacingToAllSpreads();
    EXPECT_EQ(undoSteps(), 2u);
    EXPECT_EQ(session.spreads()[0], cover) << "the cover is left alone";
    EXPECT_EQ(rectsOf(*session.spreads()[1]), rectsOf(*session.spreads()[2]));
    EXPECT_DOUBLE_EQ(session.spreads()[2]->left[0]->x, 5);
    EXPECT_EQ(noticeTexts().last(), QStringLiteral("Spacing applied to 2 spreads"));

    // Takes back only the second step: the first spread keeps the slider's spacing while the other
    // returns to its hand-adjusted frames, so they differ again.
    session.undo();
    EXPECT_NE(rectsOf(*session.spreads()[1]), rectsOf(*session.spreads()[2]));
}
