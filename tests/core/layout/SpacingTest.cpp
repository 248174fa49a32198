/*
 * Tests the way from content frames without spacing to frames with margins and gaps, and back
 * again. applySpacing insets frames, clusterValues and normalisePage recover shared edges from
 * uneven frames, and respaceSpread gives a whole spread new spacing, also when a frame crosses the
 * crease. Templates and bestPageFrames are checked as sources of frames. Coordinates are percent
 * of one page, and a PageSpacing lists the margin across, the margin down, the half gap across and
 * the half gap down.
 */
#include "layout/BestPageFrames.h"
#include "layout/FrameSpacing.h"
#include "layout/PageTemplates.h"
#include "layout/Respacing.h"
#include "layout/SpacingClusters.h"

#include "layout/LayoutFixtures.h"

#include <gtest/gtest.h>

namespace quillory {
namespace {

using testing::frameAt;
using testing::kSquarePage;
using testing::photoWithAspect;

// The id goes into the failure message because many frames are compared through these same four
// lines.
void expectRect(const SlotRef& frame, double x, double y, double w, double h)
{
    EXPECT_NEAR(frame->x, x, 1e-9) << frame->id;
    EXPECT_NEAR(frame->y, y, 1e-9) << frame->id;
    EXPECT_NEAR(frame->w, w, 1e-9) << frame->id;
    EXPECT_NEAR(frame->h, h, 1e-9) << frame->id;
}

TEST(SpacingApply, TwoFramesGetOneFullGapAndTheMargins)
{
    const SlotList content = {frameAt(0, 0, 50, 100), frameAt(50, 0, 50, 100)};
    // The content becomes 95 wide starting at 2.5, so the shared edge stays at 2.5 + 47.5 = 50 and
    // each frame gives up 0.5 there. Edges on the page border get the margin but no half gap: 49.5
    // − 2.5 = 47.
    const SlotList spaced = applySpacing(content, PageSpacing{2.5, 0, 0.5, 0});
    expectRect(spaced[0], 2.5, 0, 47, 100);
    expectRect(spaced[1], 50.5, 0, 47, 100);

    // Without spacing the same frame pointer comes back, not a moved copy.
    EXPECT_EQ(applySpacing(content, std::nullopt)[0], content[0]);

    // Rounded to one decimal from unrounded edges; never thinner than 1 %.
    const SlotList sliver = applySpacing({frameAt(10, 20, 0.5, 33.36)}, PageSpacing{0, 0, 1, 1});
    // Across, 11 to 9.5 would be a negative width, so it is held at 1. Down, 21 to 52.36 gives
    // 31.36, shown as 31.4.
    expectRect(sliver[0], 11, 21, 1, 31.4);
}

TEST(SpacingClusters, ClusterMeansAndNearest)
{
    // The input need not be sorted. 49.6 and 50.2 join into their mean 49.9, while 0 and 100 stay
    // alone.
    const std::vector<double> means = clusterValues({100, 50.2, 0, 49.6}, 6);
    ASSERT_EQ(means.size(), 3u);
    EXPECT_DOUBLE_EQ(means[0], 0);
    EXPECT_DOUBLE_EQ(means[1], 49.9);
    EXPECT_DOUBLE_EQ(means[2], 100);
    // The running mean decides: after 0 and 4 the mean is 2, so 7 joins and 7.5 does not.
    EXPECT_EQ(clusterValues({0, 4, 7}, 5).size(), 1u);
    EXPECT_EQ(clusterValues({0, 4, 7.5}, 5).size(), 2u);

    // 5 is equally far from both values, and the first one wins.
    EXPECT_EQ(nearestValue({0, 10}, 5), 0);
    EXPECT_EQ(nearestValue({0, 10}, 5.1), 10);
}

TEST(SpacingClusters, NormalisePageSnapsEdgesAndFillsTheSquare)
{
    const SlotList adjusted = {frameAt(0, 0, 49.6, 100), frameAt(50.2, 0, 49.8, 100)};
    const SlotList snapped = normalisePage(adjusted, 6, 6);
    // The right edge at 49.6 and the left edge at 50.2 fall into one cluster at 49.9, which closes
    // the space between the frames.
    expectRect(snapped[0], 0, 0, 49.9, 100);
    expectRect(snapped[1], 49.9, 0, 50.1, 100);

    const SlotList inset = {frameAt(10, 10, 40, 80), frameAt(50, 10, 40, 80)};
    // Inset content is stretched until its outer edges reach 0 and 100: the inner edge goes to (50
    // − 10) / 80 · 100 = 50.
    const SlotList stretched = normalisePage(inset, 5, 5);
    expectRect(stretched[0], 0, 0, 50, 100);
    expectRect(stretched[1], 50, 0, 50, 100);
    EXPECT_TRUE(normalisePage({}, 5, 5).empty());
}

TEST(SpacingRespace, EmptyFramesLeavePagesThatHoldPhotos)
{
    Spread spread;
    spread.left = {frameAt(0, 0, 50, 100, photoWithAspect(1)), frameAt(50, 0, 50, 100, photoWithAspect(1)),
                   frameAt(20, 20, 10, 10)};
    spread.right = {frameAt(0, 0, 50, 100, nullptr, "r-1"), frameAt(50, 0, 50, 100, nullptr, "r-2")};
    const PageSpacing spacing{2.5, 2.5, 0.5, 0.5};
    const Spread respaced = respaceSpread(spread, spacing, kSquarePage);
    // The left page holds photos, so its empty third frame is dropped. The right page holds none,
    // so its empty frames stay and are spaced like the others.
    ASSERT_EQ(respaced.left.size(), 2u);
    expectRect(respaced.left[0], 2.5, 2.5, 47, 95);
    ASSERT_EQ(respaced.right.size(), 2u);
    EXPECT_EQ(respaced.right[1]->id, "r-2");
    expectRect(respaced.right[1], 50.5, 2.5, 47, 95);

    Spread cover = spread;
    cover.isCoverKey = true;
    // A cover is exempt from this: its empty frame is still there.
    EXPECT_EQ(respaceSpread(cover, spacing, kSquarePage).left.size(), 3u);
}

TEST(SpacingRespace, CropsStayWithinTheSmallerFrame)
{
    Spread spread;
    // The fixture's frame is copied because its crop has to be set before it goes into the spread.
    auto frame = std::make_shared<Slot>(*frameAt(0, 0, 100, 100, photoWithAspect(1.5)));
    frame->crop = {100, 0}; // a full page is 400 units: slack 100
    spread.left = {frame};
    const Spread respaced = respaceSpread(spread, PageSpacing{10, 10, 0, 0}, kSquarePage);
    // 80 % of the page: 320 × 320 units, a 480-wide image, slack 80.
    EXPECT_DOUBLE_EQ(respaced.left[0]->crop.x, 80);
}

TEST(SpacingRespace, CrossingSpreadIsSpacedAsOneCanvas)
{
    Spread spread;
    const PhotoRef photo = photoWithAspect(1);
    // The second left frame reaches 30 % into the right page; its centre lies right of the
    // crease, so it moves to the right page.
    spread.left = {frameAt(0, 0, 49.5, 100, photo, "l-1"), frameAt(80, 0, 50, 100, photo, "l-2")};
    // r-4 is empty beside frames with photos, so it drops out of the result.
    spread.right = {frameAt(31, 0, 69, 100, photo, "r-3"), frameAt(0, 0, 10, 10, nullptr, "r-4")};
    ASSERT_TRUE(crossesCrease(spread));
    const PageSpacing spacing{2.5, 0, 0.5, 0};
    const Spread respaced = respaceSpread(spread, spacing, kSquarePage);

    ASSERT_EQ(respaced.left.size(), 1u);
    ASSERT_EQ(respaced.right.size(), 2u);
    // The frame that changes page also changes its id prefix, l-2 to r-2, and is placed before
    // r-3, which lies further right.
    EXPECT_EQ(respaced.left[0]->id, "l-1");
    EXPECT_EQ(respaced.right[0]->id, "r-2");
    EXPECT_EQ(respaced.right[1]->id, "r-3");
    // Canvas content 195 wide from 2.5; edges at 0, 49.5, 80, 130.5 (130 and 131 merged), 200.
    expectRect(respaced.left[0], 2.5, 0, 47.8, 100);
    // The canvas scale is 195 / 200 = 0.975. The edge at 80 goes to 80.5, plus the half gap 81,
    // which is −19 on the right page. The edge at 130.5 goes to 129.74, minus the half gap 129.24,
    // so the width is 48.2.
    expectRect(respaced.right[0], -19, 0, 48.2, 100);
    EXPECT_NEAR(respaced.right[1]->x, 30.2, 1e-9);
    EXPECT_NEAR(respaced.right[1]->x + respaced.right[1]->w, 97.5, 1e-9); // outer margin only

    // An id without a page prefix is left alone; only the prefix of the second one changes.
    EXPECT_EQ(reprefixSlotId("slot-abc", PageSide::Right), "slot-abc");
    EXPECT_EQ(reprefixSlotId("r-0.5", PageSide::Left), "l-0.5");
}

TEST(SpacingRespace, DragBackToTheStartEqualsEvenOutGaps)
{
    Spread spread;
    const PhotoRef photo = photoWithAspect(1.5);
    spread.left = {frameAt(3, 4, 46, 45, photo), frameAt(51.3, 4, 45, 45, photo), frameAt(3, 51, 93.7, 45, photo)};
    spread.right = {frameAt(0, 0, 100, 100, photo, "r-1")};
    const PageSpacing start = pageSpacing(kSquarePage, 10, 5);
    // Taken before the first step, so that each later step can refer to the frames as they were at
    // the start.
    const SpacingSnapshot snapshot = takeSpacingSnapshot(spread, start);
    Spread dragged = spread;
    // Each step takes the previous result as its input, as a continuing drag does. The last margin
    // is the starting one, so the end has to match a single respacing of the untouched spread.
    for (double margin : {12.0, 17.0, 25.0, 3.0, 10.0})
        dragged = respaceSpread(dragged, pageSpacing(kSquarePage, margin, 5), kSquarePage, &snapshot);
    const Spread evened = respaceSpread(spread, start, kSquarePage);
    ASSERT_EQ(dragged.left.size(), evened.left.size());
    for (std::size_t i = 0; i < evened.left.size(); ++i)
        expectRect(dragged.left[i], evened.left[i]->x, evened.left[i]->y, evened.left[i]->w, evened.left[i]->h);
}

TEST(SpacingTemplates, TwelveTemplatesEachCoverTheContentSquare)
{
    ASSERT_EQ(pageTemplates().size(), 12u);
    for (const PageTemplate& pageTemplate : pageTemplates()) {
        double area = 0;
        for (const TemplateSlot& slot : pageTemplate.slots) {
            area += slot.w * slot.h;
            EXPECT_LE(slot.x + slot.w, 100 + 1e-9) << pageTemplate.id;
            EXPECT_LE(slot.y + slot.h, 100 + 1e-9) << pageTemplate.id;
        }
        // 100 × 100 in percent: the slot areas of a template add up to the whole content square.
        EXPECT_NEAR(area, 10000, 1e-6) << pageTemplate.id;
    }
    ASSERT_TRUE(findPageTemplate("grid4"));
    EXPECT_EQ(findPageTemplate("grid4")->slots.size(), 4u);
    EXPECT_FALSE(findPageTemplate("grid5"));

    // "Full Photo" through the spacing step is the blank page frame.
    const SlotList full = applySpacing(templateContentFrames(*findPageTemplate("full")), PageSpacing{2.5, 3.75, 1, 1});
    // The frame touches the page border on each side, so the half gaps of 1 have no effect. The
    // top 3.75 is shown as 3.8, but the height comes from the unrounded edges: 96.25 − 3.75 =
    // 92.5.
    expectRect(full[0], 2.5, 3.8, 95, 92.5);
}

TEST(SpacingBestPageFrames, BestLayoutWithPhotosPlaced)
{
    const std::vector<PhotoRef> photos = {photoWithAspect(1.5), photoWithAspect(1.5)};
    const SlotList frames = bestPageFrames(photos, std::nullopt, kSquarePage);
    ASSERT_EQ(frames.size(), 2u);
    expectRect(frames[0], 0, 0, 100, 50); // stacked, the best of the two
    // Frames come back in photo order, so the second frame holds the second photo.
    EXPECT_EQ(frames[1]->image, photos[1]);
    EXPECT_TRUE(frames[0]->id.starts_with("slot-"));
    EXPECT_NE(frames[0]->id, frames[1]->id);
    EXPECT_EQ(frames[0]->scale, 1);
    EXPECT_EQ(frames[0]->crop, (Point{0, 0}));
    EXPECT_TRUE(bestPageFrames({}, std::nullopt, kSquarePage).empty());
}

} // namespace
} // namespace quillory
