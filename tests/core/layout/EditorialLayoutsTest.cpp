/*
 * Checks how editorialLayouts turns a list of photo ratios into six named two-page candidates.
 * Photos are first divided between the pages, in order, and each page's group is then fitted into
 * the candidate's box: one photo centred, two or three in a small fixed arrangement, four by a
 * computed layout. The tests pick candidates by position, so they depend on the name order that
 * the first test pins. Exact rectangles are mostly checked on a square page, where percentages
 * show true shapes and can be worked out by hand.
 */
#include "layout/EditorialLayouts.h"

#include "layout/LayoutFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillory {
namespace {

using testing::albumOptions;
using testing::photosWithRatios;

// The "Wide Narrative" candidate on a square page without spacing: its boxes are
// 0, 18, 100, 64 on both pages.
LayoutCandidate wideNarrative(std::vector<double> ratios, PageSpacing spacing = {})
{
    // Position 2 is "Wide Narrative". On the 10 × 10 page one percent is the same length both
    // ways, so w / h of a slot is directly the photo's ratio.
    return editorialLayouts(photosWithRatios(std::move(ratios)), {{10, 10}, spacing})[2];
}

void expectRect(const CandidateSlot& slot, double x, double y, double w, double h)
{
    EXPECT_NEAR(slot.x, x, 1e-9);
    EXPECT_NEAR(slot.y, y, 1e-9);
    EXPECT_NEAR(slot.w, w, 1e-9);
    EXPECT_NEAR(slot.h, h, 1e-9);
}

TEST(LayoutEditorial, OnePhotoKeepsItsShapeOnTheLeft)
{
    const auto candidates = editorialLayouts(photosWithRatios({1.2}), albumOptions());
    ASSERT_EQ(candidates.size(), 6u);
    const char* names[] = {"Lead Story", "Paired Panels", "Wide Narrative", "Opening Frame", "Vertical Study", "Closing Frame"};
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const LayoutCandidate& c = candidates[i];
        EXPECT_EQ(c.name, names[i]);
        EXPECT_EQ(c.style, "editorial");
        EXPECT_TRUE(c.spacingApplied);
        EXPECT_FALSE(c.score);
        ASSERT_EQ(c.left.size(), 1u);
        EXPECT_TRUE(c.right.empty());
        EXPECT_EQ(c.leftCount, 1);
        EXPECT_EQ(c.rightCount, 0);
        // Page percent to true shape: width × (12 / 8) / height.
        EXPECT_NEAR(c.left[0].w * 1.5 / c.left[0].h, 1.2, 1e-12) << names[i];
    }
    // "Opening Frame": the whole content box 2.5, 3.75, 95, 92.5; the photo is height-bound.
    const double w = 92.5 * 0.8;
    // A ratio of 1.2 on a 12 × 8 page is 1.2 / 1.5 = 0.8 in percentages, so full height gives w =
    // 74. That is less than 95, and the photo is centred at x = 13.
    expectRect(candidates[3].left[0], 2.5 + (95 - w) / 2, 3.75, w, 92.5);
    EXPECT_TRUE(editorialLayouts({}, albumOptions()).empty());
}

TEST(LayoutEditorial, PhotosPerPage)
{
    struct Case {
        int photos;
        int lead, closing, even;
    };
    // Even is half the photos rounded up. From two photos on, lead and closing add up to the whole
    // count in these rows, as 3 + 4 = 7 and 8 + 16 = 24. A single photo goes left under every
    // split.
    const Case cases[] = {{1, 1, 1, 1}, {2, 1, 1, 1}, {3, 1, 2, 2}, {6, 1, 5, 3}, {7, 3, 4, 4}, {24, 8, 16, 12}};
    for (const Case& c : cases) {
        EXPECT_EQ(editorialLeftCount(EditorialSplit::Lead, c.photos), c.lead) << c.photos;
        EXPECT_EQ(editorialLeftCount(EditorialSplit::Closing, c.photos), c.closing) << c.photos;
        EXPECT_EQ(editorialLeftCount(EditorialSplit::Even, c.photos), c.even) << c.photos;
    }

    const auto seven = editorialLayouts(photosWithRatios({1.5, 0.75, 1, 1.5, 0.75, 1, 1.5}), albumOptions());
    // With seven photos only positions 0 and 3 show the lead split. Closing and even both give 4,
    // so the other entries cannot tell those two apart.
    const int expectedLeft[] = {3, 4, 4, 3, 4, 4};
    for (std::size_t i = 0; i < seven.size(); ++i) {
        EXPECT_EQ(seven[i].leftCount, expectedLeft[i]) << *seven[i].name;
        EXPECT_EQ(seven[i].rightCount, 7 - expectedLeft[i]) << *seven[i].name;
        ASSERT_FALSE(seven[i].right.empty());
        // The right page continues where the left one stops, so its first photo index equals the
        // left count.
        EXPECT_EQ(seven[i].right[0].photoIndex, expectedLeft[i]);
    }
}

TEST(LayoutEditorial, TwoPhotosSideBySideOrStacked)
{
    // Two portraits: side by side, 96 × 64 centred.
    const LayoutCandidate portraits = wideNarrative({0.75, 0.75, 0.75, 0.75});
    // Each portrait is 64 × 0.75 = 48 wide, and the pair of 96 leaves 2 on either side.
    expectRect(portraits.left[0], 2, 18, 48, 64);
    expectRect(portraits.left[1], 50, 18, 48, 64);

    // Two landscapes: stacked, 48 × 64 centred.
    const LayoutCandidate landscapes = wideNarrative({1.5, 1.5, 1.5, 1.5});
    // Each landscape is 32 high and 32 × 1.5 = 48 wide. Side by side they would cover slightly
    // more, 100 × 33.3, so covered area alone does not decide the arrangement.
    expectRect(landscapes.left[0], 26, 18, 48, 32);
    expectRect(landscapes.left[1], 26, 50, 48, 32);

    // Mixed: side by side covers 100 × 44.4, stacked only 32 × 64.
    const LayoutCandidate mixed = wideNarrative({0.75, 1.5, 1, 1});
    const double height = 100 / 2.25;
    expectRect(mixed.left[0], 0, 18 + (64 - height) / 2, 100 * 0.75 / 2.25, height);

    // The gap between them is the half gap, at most a tenth of the group.
    const LayoutCandidate spaced = wideNarrative({0.75, 0.75, 0.75, 0.75}, PageSpacing{0, 0, 1.5, 1.5});
    EXPECT_NEAR(spaced.left[1].x - (spaced.left[0].x + spaced.left[0].w), 1.5, 1e-9);
    // The group keeps its outer width of 96; the gap is taken out of the photos, leaving 47.25
    // each.
    EXPECT_NEAR(spaced.left[0].w, (96 - 1.5) / 2, 1e-9);
}

TEST(LayoutEditorial, ThreePhotosInARowOrOneBesideTwo)
{
    // Serves both arrangements, because their widths add up to the same ratio: 3 × 0.75 = 2.25 for
    // the row, and 1.5 plus 0.75 for two stacked landscapes beside the first.
    const double rowHeight = 100 / 2.25;
    const LayoutCandidate row = wideNarrative({0.75, 0.75, 0.75, 1, 1, 1});
    ASSERT_EQ(row.left.size(), 3u);
    for (int i = 0; i < 3; ++i)
        expectRect(row.left[static_cast<std::size_t>(i)], i * 100 / 3.0, 18 + (64 - rowHeight) / 2, 100 / 3.0, rowHeight);

    const LayoutCandidate beside = wideNarrative({1.5, 1.5, 1.5, 1, 1, 1});
    const double top = 18 + (64 - rowHeight) / 2;
    expectRect(beside.left[0], 0, top, 100 * 1.5 / 2.25, rowHeight);
    expectRect(beside.left[1], 100 * 1.5 / 2.25, top, 100 - 100 * 1.5 / 2.25, rowHeight / 2);
    expectRect(beside.left[2], 100 * 1.5 / 2.25, top + rowHeight / 2, 100 - 100 * 1.5 / 2.25, rowHeight / 2);
}

TEST(LayoutEditorial, ManyPhotosUseTheBestFittingComputedLayout)
{
    const auto candidates = editorialLayouts(photosWithRatios({1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5, 1.5}), albumOptions());
    const LayoutCandidate& paired = candidates[1]; // box 0.08…0.92 of the content on both pages
    // The box starts at 10.1, 11.15 and measures 79.8 × 77.7. Only its bounds are checked, since
    // the arrangement inside is computed.
    const double boxX = 2.5 + 0.08 * 95;
    const double boxY = 3.75 + 0.08 * 92.5;
    ASSERT_EQ(paired.right.size(), 4u);
    for (std::size_t i = 0; i < paired.right.size(); ++i) {
        const CandidateSlot& slot = paired.right[i];
        EXPECT_EQ(slot.photoIndex, 4 + static_cast<int>(i));
        EXPECT_GE(slot.x, boxX - 1e-9);
        EXPECT_GE(slot.y, boxY - 1e-9);
        EXPECT_LE(slot.x + slot.w, boxX + 0.84 * 95 + 1e-9);
        EXPECT_LE(slot.y + slot.h, boxY + 0.84 * 92.5 + 1e-9);
        // Four landscapes in a landscape box: every frame stays landscape.
        EXPECT_GT(slot.w * 1.5 / slot.h, 1.1);
        EXPECT_FALSE(slot.cropCost);
    }
}

} // namespace
} // namespace quillory
