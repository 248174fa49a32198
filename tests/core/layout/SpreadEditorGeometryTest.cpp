/*
 * Tests the geometry behind dragging, resizing, snapping and flipping frames in a spread. A drag
 * takes two steps: frameMoveOffset, resizeFrame or resizeGroup turns the dragged distance into a
 * limited and snapped result, then spreadWithFramesMoved or settleFramePages decides which page a
 * frame belongs to. Until the second step a frame stays on its page and may reach below 0 or above
 * 100. Frames are addressed by page side and index, so after a page change the returned keys
 * replace the old ones.
 */
#include "layout/EditorSpacing.h"
#include "layout/FrameMove.h"
#include "layout/FrameResize.h"
#include "layout/SnapLines.h"
#include "layout/SpreadFlip.h"

#include "layout/LayoutFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillory {
namespace {

using testing::kSquarePage;
using testing::photoWithAspect;

// A 10 × 10 album with margin 10 and gap 5: mX = mY = 2.5, full gap 1.25 both ways.
const EditorSpacing kSpacing = editorSpacing(kSquarePage, 10, 5);

// Leaves the photo out because most of these checks need just a rectangle; the crop check sets an
// image itself.
SlotRef frame(std::string id, double x, double y, double w, double h)
{
    return testing::frameAt(x, y, w, h, nullptr, std::move(id));
}

// Takes both lists by value so that they can be moved into the spread. Without a second argument
// the right page is empty.
Spread spreadOf(SlotList left, SlotList right = {})
{
    Spread spread;
    spread.left = std::move(left);
    spread.right = std::move(right);
    return spread;
}

// Keys name a position in a page's list, not an id, so they depend on the order in which spreadOf
// receives the frames.
constexpr FrameKey L0{PageSide::Left, 0};
constexpr FrameKey L1{PageSide::Left, 1};

TEST(EditorSpacing, MarginAndFullGapInPagePercent)
{
    AlbumSettings settings;
    settings.size = "12x8";
    settings.margin = 10;
    settings.gap = 5;
    // The same margin is a larger share of the shorter side: 2.5 % of 12 and 3.75 % of 8 are both
    // 0.3. The gap behaves alike: 1.25 % of 12 and 1.875 % of 8 are both 0.15. These are full
    // gaps, unlike the half gaps of PageSpacing.
    const EditorSpacing spacing = editorSpacing(settings);
    EXPECT_DOUBLE_EQ(spacing.mX, 2.5);
    EXPECT_DOUBLE_EQ(spacing.mY, 3.75);
    EXPECT_DOUBLE_EQ(spacing.gapX, 1.25);
    EXPECT_DOUBLE_EQ(spacing.gapY, 1.875);
}

TEST(SnapLines, OwnPageFirstThenTheOtherShifted)
{
    const Spread spread = spreadOf({frame("l-1", 10, 20, 30, 40), frame("l-2", 0, 0, 5, 5)}, {frame("r-1", 5, 10, 20, 30)});
    // L1 is the frame being dragged, so it gives no lines. A page gives its borders and middle,
    // then its margins, and each other frame gives start, end, centre, end + gap and start − gap:
    // 10, 40, 25, 41.25, 8.75. The order matters because the first line wins a tie.
    EXPECT_EQ(snapLinesX(spread, PageSide::Left, {L1}, kSpacing),
              (std::vector<double>{0,   50,  100, 2.5,   97.5,  10,  40,  25,  41.25,  8.75,
                                   100, 150, 200, 102.5, 197.5, 105, 125, 115, 126.25, 103.75}));
    // Seen from the right page, the left page lies 100 lower, so the frame edge at 10 becomes −90.
    EXPECT_EQ(snapLinesX(spread, PageSide::Right, {L1}, kSpacing),
              (std::vector<double>{0,    50,  100, 2.5,   97.5, 5,   25,  15,  26.25,  3.75,
                                   -100, -50, 0,   -97.5, -2.5, -90, -60, -75, -58.75, -91.25}));
    // Both pages share the same height scale, so the other page's lines are not shifted down or
    // up.
    EXPECT_EQ(
        snapLinesY(spread, PageSide::Right, {L1}, kSpacing),
        (std::vector<double>{0, 50, 100, 2.5, 97.5, 10, 40, 25, 41.25, 8.75, 0, 50, 100, 2.5, 97.5, 20, 60, 40, 61.25, 18.75}));
}

TEST(SnapLines, NearestBelowThresholdFirstOnTie)
{
    struct Case {
        double value;
        std::vector<double> lines;
        double threshold;
        double expected;
        bool snapped;
    };
    const Case cases[] = {
        {15, {14, 16}, 1.4, 14, true}, // tie: first in list order
        {15, {16, 14}, 1.4, 16, true}, {15, {13, 15.5, 14}, 1.4, 15.5, true},
        {3, {1}, 2, 3, false}, // exactly at the threshold: no snap
        {3, {1.25}, 2, 1.25, true},
    };
    for (const Case& c : cases) {
        // Without a snap the value comes back unchanged and there is no guide.
        const SnappedValue snapped = snapValue(c.value, c.lines, c.threshold);
        EXPECT_EQ(snapped.value, c.expected) << c.value;
        EXPECT_EQ(snapped.guide.has_value(), c.snapped) << c.value;
    }
    // Start, end, centre in that order: the start's pair wins a tie with the end's.
    const SnapShift span = snapSpan(10.5, 5, {16, 10});
    // The start 10.5 is 0.5 from 10 and the end 15.5 is 0.5 from 16. The start wins although 16
    // comes first in the list, so the order of the pairs counts before the order of the lines.
    EXPECT_EQ(span.shift, -0.5);
    EXPECT_EQ(span.guide, 10);
    // The centre snaps when it is the nearest.
    const SnapShift centre = snapSpan(40, 19.5, {50, 60.5});
    // The centre 49.75 is 0.25 from 50, while the end 59.5 is 1 away from 60.5.
    EXPECT_EQ(centre.shift, 0.25);
    EXPECT_EQ(centre.guide, 50);
}

TEST(FrameMove, SnapsTheLeadFrameToMarginsAndOtherFrames)
{
    struct Case {
        const char* what;
        double dx, dy;
        double x, y; // the lead frame as shown
        std::optional<double> guideX, guideY;
    };
    // Lead 10, 10, 30 × 30; another frame at 60, 50, 30 × 30 on the same page.
    const Case cases[] = {
        {"left edge to the margin", -7, 0, 2.5, 10, 2.5, std::nullopt},
        {"right edge to the other's left − gap", 18.5, 0, 28.8, 10, 58.75, std::nullopt},
        {"top to the other's top", 0, 39.5, 10, 50, std::nullopt, 50},
        {"bottom to the other's top − gap", 0, 8.5, 10, 18.8, std::nullopt, 48.75},
        {"no line near", 5, 3, 15, 13, std::nullopt, std::nullopt},
        {"limited by the margin before and after the snap", -20, -20, 2.5, 2.5, 2.5, 2.5},
    };
    const Spread spread = spreadOf({frame("l-1", 10, 10, 30, 30), frame("l-2", 60, 50, 30, 30)});
    for (const Case& c : cases) {
        // The spread is not changed here; the call returns an offset, plus the line to show as a
        // guide when an edge or centre lies on one.
        const MoveOffset offset = frameMoveOffset(spread, {L0}, L0, c.dx, c.dy, kSpacing);
        // The shown frame is rounded to one decimal. In the second case the right edge 58.5 snaps
        // to 60 − 1.25 = 58.75, a shift of 0.25, and x = 28.75 is shown as 28.8.
        const Slot shown = movedFrame(*spread.left[0], offset.dx, offset.dy);
        EXPECT_EQ(shown.x, c.x) << c.what;
        EXPECT_EQ(shown.y, c.y) << c.what;
        EXPECT_EQ(offset.guideX, c.guideX) << c.what;
        EXPECT_EQ(offset.guideY, c.guideY) << c.what;
    }
}

TEST(FrameMove, GroupIsBoundedByTheFrameThatMeetsAMarginFirst)
{
    const Spread spread = spreadOf({frame("l-1", 10, 10, 20, 20), frame("l-2", 50, 60, 20, 30)});
    // The group shares one offset, so the distances between its frames stay as they are. The lead
    // may go from 10 to 2.5, and the second frame's bottom from 90 to 97.5.
    const MoveOffset offset = frameMoveOffset(spread, {L0, L1}, L0, -20, 20, kSpacing);
    EXPECT_EQ(offset.dx, -7.5); // the lead reaches the margin
    EXPECT_EQ(offset.dy, 7.5);  // the second frame's bottom reaches the margin
    // Right page frames are limited by the right margin at 100 − mX of their own page.
    const Spread right = spreadOf({}, {frame("r-1", 60, 10, 30, 30)});
    // The frame ends at 90, so 7.5 is left before 97.5.
    EXPECT_EQ(frameMoveOffset(right, {{PageSide::Right, 0}}, {PageSide::Right, 0}, 20, 0, kSpacing).dx, 7.5);
}

TEST(FrameMove, FrameWhoseCentrePassesTheCreaseChangesPageInPlace)
{
    const SlotRef stays = frame("l-0.2", 5, 60, 20, 20);
    const SlotRef resident = frame("r-0.7", 50, 50, 20, 20);
    const Spread spread = spreadOf({frame("l-0.5", 40, 10, 30, 30), stays}, {resident});

    // The inner margins at the crease do not stop the drag: the frame goes to 90 … 120, with its
    // centre at 105.
    const MoveOffset offset = frameMoveOffset(spread, {L0}, L0, 50, 0, kSpacing);
    EXPECT_EQ(offset.dx, 50);
    const SettledFrames settled = spreadWithFramesMoved(spread, {L0}, offset.dx, offset.dy);
    ASSERT_EQ(settled.spread.left.size(), 1u);
    EXPECT_EQ(settled.spread.left[0], stays); // untouched frames keep their records
    ASSERT_EQ(settled.spread.right.size(), 2u);
    EXPECT_EQ(settled.spread.right[0], resident);
    const Slot& moved = *settled.spread.right[1];
    // The id keeps its number and takes the prefix of its new page.
    EXPECT_EQ(moved.id, "r-0.5");
    EXPECT_EQ(moved.x, -10); // 100 + (−10) is where it was dropped: 40 + 50
    EXPECT_EQ(moved.y, 10);
    // The moved frame is added behind the resident, so its key is now index 1 on the right.
    EXPECT_EQ(settled.keys, (FrameKeys{{PageSide::Right, 1}}));

    // Back again: a right frame whose centre lies left of the crease.
    const SettledFrames back = spreadWithFramesMoved(settled.spread, {{PageSide::Right, 1}}, -30.04, 0);
    // −10 − 30.04 = −40.04 on the right page is 59.96 on the left, which rounds to 60. Its centre
    // is near 75, left of the crease at 100.
    ASSERT_EQ(back.spread.left.size(), 2u);
    EXPECT_EQ(back.spread.left[1]->id, "l-0.5");
    EXPECT_EQ(back.spread.left[1]->x, 60);
    EXPECT_EQ(back.keys, (FrameKeys{{PageSide::Left, 1}}));

    // A centre exactly on the crease stays.
    EXPECT_EQ(spreadWithFramesMoved(spread, {L0}, 45, 0).spread.left.size(), 2u);
}

TEST(FrameResize, OneFrameStopsAtEightPercentKeepingTheOppositeEdge)
{
    struct Case {
        ResizeHandle handle;
        double dx, dy;
        double x, y, w, h;
    };
    // The frame is 20, 20, 30 × 30 on the left page.
    const Case cases[] = {
        {ResizeHandle::W, 40, 0, 42, 20, 8, 30},
        {ResizeHandle::E, -40, 0, 20, 20, 8, 30},
        {ResizeHandle::N, 0, 50, 20, 42, 30, 8},
        {ResizeHandle::SE, -30, -30, 20, 20, 8, 8},
        {ResizeHandle::NW, -30, -30, 2.5, 2.5, 47.5, 47.5}, // held by the margins
        {ResizeHandle::S, 0, 10.7, 20, 20, 30, 40},         // 60.7 snaps to the other frame's top
        {ResizeHandle::S, 0, 15.3, 20, 20, 30, 45.3},
        {ResizeHandle::E, 8.5, 0, 20, 20, 38.8, 30}, // 58.5 snaps to the other frame's left − gap
    };
    // A separate record, so the image and crop can be set before it goes into the spread.
    auto subject = std::make_shared<Slot>(*frame("l-1", 20, 20, 30, 30));
    subject->image = photoWithAspect(1);
    subject->crop = {50, 0};
    // The second frame supplies the snap lines that the last three cases below aim at or miss.
    const Spread spread = spreadOf({subject, frame("l-2", 60, 60, 30, 30)});
    for (const Case& c : cases) {
        // The dragged edge is limited and the opposite one stays. W by 40 would put the left edge
        // at 60, beyond the right edge at 50, so it stops at 50 − 8 = 42.
        const Slot resized = resizeFrame(spread, L0, c.handle, c.dx, c.dy, kSpacing, kSquarePage).frame;
        EXPECT_EQ(resized.x, c.x) << handleName(c.handle);
        EXPECT_EQ(resized.y, c.y) << handleName(c.handle);
        EXPECT_EQ(resized.w, c.w) << handleName(c.handle);
        // In the last case the right edge 58.5 snaps to 58.75, so the width 38.75 is shown as
        // 38.8.
        EXPECT_EQ(resized.h, c.h) << handleName(c.handle);
    }
    // The crop is limited to the new size: 32 × 120 units leave (120 − 32) / 2 across.
    EXPECT_EQ(resizeFrame(spread, L0, ResizeHandle::W, 40, 0, kSpacing, kSquarePage).frame.crop, (Point{44, 0}));
}

TEST(FrameResize, ResizeAcrossTheCreaseChangesPageOnlyWhenTheCentrePasses)
{
    const Spread spread = spreadOf({frame("l-1", 60, 20, 30, 30)});
    // Follows the steps of a released drag: resize from the starting spread, store the frame under
    // its old key, then settle its page. resizeFrame alone leaves the frame on the left page.
    auto released = [&](double dx) {
        Spread changed = spread;
        replaceFrameAtKey(changed, L0, resizeFrame(spread, L0, ResizeHandle::E, dx, 0, kSpacing, kSquarePage).frame);
        return settleFramePages(changed, {L0}, true).spread;
    };
    const Spread within = released(40); // 60 … 130: centre 95
    ASSERT_EQ(within.left.size(), 1u);
    EXPECT_EQ(within.left[0]->x, 60);
    EXPECT_EQ(within.left[0]->w, 70);
    const Spread past = released(200); // held at 200 − mX: 60 … 197.5, centre 128.75
    ASSERT_EQ(past.right.size(), 1u);
    EXPECT_EQ(past.right[0]->id, "r-1");
    // 60 on the left page is 60 − 100 = −40 on the right, so the frame does not move on screen.
    EXPECT_EQ(past.right[0]->x, -40);
    EXPECT_EQ(past.right[0]->w, 137.5);
}

TEST(FrameResize, GroupResizeMakesNearGapsTheAlbumGapAndStretchesWiderSpaces)
{
    // Side by side, overlapping down: gaps of 2 and 3 (≤ max(4 · 1.25, 3)) and a space of 10.
    const Spread spread = spreadOf(
        {frame("l-a", 10, 20, 20, 40), frame("l-b", 32, 20, 20, 40), frame("l-c", 55, 20, 20, 40), frame("l-d", 85, 20, 10, 40)});
    const FrameKeys all{{PageSide::Left, 0}, {PageSide::Left, 1}, {PageSide::Left, 2}, {PageSide::Left, 3}};
    const SpreadBox box = selectionBox(spread, all);
    // The selection box is measured in percent of the whole spread, so page values on the left are
    // halved: 10 becomes 5 and 95 becomes 47.5. The drag distance of resizeGroup uses this same
    // scale.
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 47.5);

    const GroupResizeResult result = resizeGroup(spread, all, ResizeHandle::W, 5, 0, kSpacing, kSquarePage);
    // 5 + 5 = 10 in spread percent, which is 20 on the left page. The content shrinks from 10 … 95
    // to 20 … 95.
    EXPECT_EQ(result.box.left, 10);
    const SlotList& f = result.spread.left;
    // The two near gaps become fixed at 1.25 and are taken out before scaling: 72.5 / 80 =
    // 0.90625. Frames of 20 become 18.125 wide and the space of 10 becomes 9.0625. Together with
    // the gaps this fills 75 again.
    const double share = (75.0 - 2 * 1.25) / (85.0 - 5); // new content / old content
    EXPECT_NEAR(f[0]->x, 20, 1e-9);
    EXPECT_NEAR(f[1]->x - (f[0]->x + f[0]->w), 1.25, 1e-9);
    EXPECT_NEAR(f[2]->x - (f[1]->x + f[1]->w), 1.25, 1e-9);
    EXPECT_NEAR(f[3]->x - (f[2]->x + f[2]->w), 10 * share, 1e-9);
    EXPECT_NEAR(f[0]->w, 20 * share, 1e-9);
    EXPECT_NEAR(f[3]->x + f[3]->w, 95, 1e-9);
    // A side handle changes one axis, so positions and heights down the page stay the same.
    for (const SlotRef& mapped : f) {
        EXPECT_NEAR(mapped->y, 20, 1e-9);
        EXPECT_NEAR(mapped->h, 40, 1e-9);
    }
}

TEST(FrameResize, GroupBoxKeepsSixPercentAndFramesOnTheirPages)
{
    const Spread spread = spreadOf({frame("l-a", 60, 20, 30, 30)}, {frame("r-b", 10, 20, 30, 30)});
    const FrameKeys both{{PageSide::Left, 0}, {PageSide::Right, 0}};
    const GroupResizeResult shrunk = resizeGroup(spread, both, ResizeHandle::E, -60, 0, kSpacing, kSquarePage);
    // The right side would go from 70 to 10, past the left side at 30, so it is held at 36.
    EXPECT_EQ(shrunk.box.right - shrunk.box.left, 6);
    EXPECT_EQ(shrunk.box.left, 30);
    // Mapped frames keep their own page's coordinates until the release settles them.
    ASSERT_EQ(shrunk.spread.right.size(), 1u);
    // The box ends at 36 of the spread, which is 72 on the left page. The right page's frame now
    // lies left of the crease, and its own x turns negative.
    EXPECT_LT(shrunk.spread.right[0]->x, 0);
    // Settling moves that frame to the left page behind the first one and renames it.
    const SettledFrames settled = settleFramePages(shrunk.spread, both, false);
    EXPECT_EQ(settled.spread.left.size(), 2u);
    EXPECT_EQ(settled.spread.left[1]->id, "l-b");
}

TEST(GapKeepingMap, DetectsNearestNeighboursAndJoinsCloseGaps)
{
    // Two rows whose gaps lie almost on one line join into one gap; a frame beside both rows
    // only counts its nearest neighbour.
    const std::vector<AxisFrame> frames = {
        {0, 30, 0, 40},  {32, 60, 0, 40},    // top row, gap 30 … 32
        {0, 30, 50, 90}, {32.1, 60, 50, 90}, // bottom row, gap 30 … 32.1
        {70, 80, 0, 90},                     // 10 from both rows: wider than max(4 · 1, 3)
    };
    // With a gap of 1 the limit is max(4, 3) = 4, so the 2 and 2.1 wide gaps count and the 10 does
    // not. The joined gap covers both: 30 … 32.1.
    const std::vector<AxisInterval> gaps = detectGaps(frames, 1);
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(gaps[0].start, 30);
    EXPECT_EQ(gaps[0].end, 32.1);
    // Frames that do not overlap across have no gap between them.
    EXPECT_TRUE(detectGaps({{0, 30, 0, 40}, {32, 60, 40, 80}}, 1).empty());
}

TEST(SpreadFlip, MirrorsAcrossTheCreaseAndTwiceRestores)
{
    Spread spread = spreadOf({frame("l-1", 10, 10, 30, 40), frame("l-2", 55.3, 20, 40, 30)}, {frame("r-3", 5.5, 10, 20, 20)});
    spread.bgLeft = "#111111";

    // A mirrored frame has x = 100 − x − w on the other page: 100 − 10 − 30 = 60, and 100 − 55.3 −
    // 40 = 4.7. The order within a page is kept, so l-1 comes first on the right.
    const Spread once = flippedSpread(spread);
    ASSERT_EQ(once.left.size(), 1u);
    ASSERT_EQ(once.right.size(), 2u);
    EXPECT_EQ(once.left[0]->id, "l-3");
    EXPECT_EQ(once.left[0]->x, 74.5);
    EXPECT_EQ(once.right[0]->id, "r-1");
    EXPECT_EQ(once.right[0]->x, 60);
    EXPECT_EQ(once.right[1]->x, 4.7);
    // The background goes with its page, and the side that receives none becomes unset.
    EXPECT_EQ(once.bgLeft, std::nullopt);
    EXPECT_EQ(once.bgRight, "#111111");

    const Spread twice = flippedSpread(once);
    ASSERT_EQ(twice.left.size(), 2u);
    ASSERT_EQ(twice.right.size(), 1u);
    for (PageSide side : kPageSides)
        for (std::size_t i = 0; i < spread.page(side).size(); ++i) {
            EXPECT_EQ(twice.page(side)[i]->id, spread.page(side)[i]->id);
            // x is allowed to differ by 0.1 after two mirrorings, while y must be exactly the same
            // because flipping does not touch it.
            EXPECT_NEAR(twice.page(side)[i]->x, spread.page(side)[i]->x, 0.1);
            EXPECT_EQ(twice.page(side)[i]->y, spread.page(side)[i]->y);
        }
    EXPECT_EQ(twice.bgLeft, "#111111");
    EXPECT_EQ(twice.bgRight, std::nullopt);
}

TEST(SpreadFlip, NewEmptyFramesStepAlongAndStartOverAtFour)
{
    SlotList left;
    const double expected[][2] = {{28, 26}, {32, 30}, {36, 34}, {40, 38}, {28, 26}, {32, 30}};
    for (const auto& place : expected) {
        // The place depends on the list passed in: each added frame moves it by 4 across and down,
        // and with four frames it is back at 28, 26.
        const Slot added = newEmptyFrame(left);
        EXPECT_EQ(added.x, place[0]);
        EXPECT_EQ(added.y, place[1]);
        EXPECT_EQ(added.w, 36);
        EXPECT_EQ(added.h, 44);
        EXPECT_EQ(added.scale, 1);
        EXPECT_EQ(added.crop, (Point{0, 0}));
        EXPECT_FALSE(added.image);
        // Searching backwards from position 0 can match at the start only, so this tests the
        // prefix.
        EXPECT_EQ(added.id.rfind("l-", 0), 0u);
        // The new frame has to join the list, otherwise the next call would return the same place.
        left.push_back(std::make_shared<Slot>(added));
    }
}

} // namespace
} // namespace quillory
