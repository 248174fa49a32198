/*
 * Checks how pageLayouts turns photo ratios into ranked sets of frames for one page, and how
 * scoreSlots rates such a set. photosWithRatios builds the input, and the tests read back
 * rectangles in percent of the page, crop costs and scores. Layouts are expected best first, so
 * layouts[0] is the one with the highest score.
 */
#include "layout/PageLayouts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillory {
namespace {

std::vector<LayoutPhoto> photosWithRatios(std::initializer_list<double> ratios)
{
    std::vector<LayoutPhoto> photos;
    for (double ratio : ratios)
        photos.push_back({ratio, false, std::nullopt});
    return photos;
}

void expectRect(const CandidateSlot& slot, double x, double y, double w, double h)
{
    EXPECT_NEAR(slot.x, x, 1e-9);
    EXPECT_NEAR(slot.y, y, 1e-9);
    EXPECT_NEAR(slot.w, w, 1e-9);
    EXPECT_NEAR(slot.h, h, 1e-9);
}

// Square page without spacing, two landscape photos of ratio 1.5.
TEST(LayoutPage, TwoLandscapesStackFirst)
{
    const auto layouts = pageLayouts(photosWithRatios({1.5, 1.5}), {{10, 10}, std::nullopt});
    ASSERT_EQ(layouts.size(), 2u);

    const PageSlots& stacked = layouts[0];
    ASSERT_EQ(stacked.size(), 2u);
    expectRect(stacked[0], 0, 0, 100, 50);
    expectRect(stacked[1], 0, 50, 100, 50);
    // The frame is 2:1 for a 1.5 photo, so the cost is ln(2 / 1.5) = 0.288.
    EXPECT_NEAR(*stacked[0].cropCost, 0.288, 0.0005);
    EXPECT_NEAR(*stacked[1].cropCost, 0.288, 0.0005);
    EXPECT_EQ(*stacked[0].photoRatio, 1.5);
    EXPECT_FALSE(stacked[0].preserveAspect);
    // Full cover gives 1, the mean crop cost takes off 0.8 · 0.288 = 0.230, and equal sizes take
    // off nothing.
    EXPECT_NEAR(scoreSlots(stacked), 0.770, 0.0005);

    const PageSlots& sideBySide = layouts[1];
    expectRect(sideBySide[0], 0, 0, 50, 100);
    expectRect(sideBySide[1], 50, 0, 50, 100);
    // ln(1.5 / 0.5) = 1.099 before the 2 is added.
    EXPECT_NEAR(*sideBySide[0].cropCost, 3.099, 0.0005); // wrong orientation: +2
    EXPECT_NEAR(scoreSlots(sideBySide), -1.479, 0.0005);
}

TEST(LayoutPage, GapsAndMarginsInsideTheContentBox)
{
    // 10x10, margin 0, gap 8: half gap 1 %, a full gap of 2 % between the two portraits.
    const LayoutOptions options{{10, 10}, pageSpacing(PageInches{10, 10}, 0, 8)};
    const auto layouts = pageLayouts(photosWithRatios({0.5, 0.5}), options);
    ASSERT_FALSE(layouts.empty());
    expectRect(layouts[0][0], 0, 0, 49, 100);
    expectRect(layouts[0][1], 51, 0, 49, 100);

    // A gap never takes more than a fifth of the extent it cuts.
    const LayoutOptions wideGap{{10, 10}, PageSpacing{0, 0, 30, 30}};
    // Two half gaps of 30 ask for 60 %, but the limit is 100 / 5 = 20, so each frame keeps 40.
    const auto squeezed = pageLayouts(photosWithRatios({0.5, 0.5}), wideGap);
    expectRect(squeezed[0][0], 0, 0, 40, 100);
    expectRect(squeezed[0][1], 60, 0, 40, 100);
}

TEST(LayoutPage, EveryLayoutTilesTheContentBox)
{
    const auto photos = photosWithRatios({1.5, 0.667, 1, 1.333, 0.75, 2, 0.8});
    for (const LayoutOptions& options :
         {LayoutOptions{{10, 10}, std::nullopt}, LayoutOptions{{12, 8}, pageSpacing(PageInches{12, 8}, 10, 0)}}) {
        // The box is measured with page height 1 and page width pageRatio. Across, values are
        // divided by pageRatio to become percent; down, · 100 is enough.
        const PageBox box = pageBox(options);
        const auto layouts = pageLayouts(photos, options);
        ASSERT_EQ(layouts.size(), static_cast<std::size_t>(kTreesPerRange));
        // Infinity lets the first layout pass the order check below.
        double previousScore = INFINITY;
        for (const PageSlots& layout : layouts) {
            double area = 0;
            for (const CandidateSlot& slot : layout) {
                area += slot.w * slot.h;
                EXPECT_GE(slot.x, box.x / box.pageRatio * 100 - 1e-9);
                EXPECT_LE(slot.x + slot.w, (box.x + box.w) / box.pageRatio * 100 + 1e-9);
            }
            // Without gaps the frames cover the content box exactly.
            EXPECT_NEAR(area, box.w / box.pageRatio * 100 * box.h * 100, 1e-6);
            const double score = scoreSlots(layout);
            EXPECT_LE(score, previousScore);
            previousScore = score;
        }
    }
    EXPECT_TRUE(pageLayouts({}, {{10, 10}, std::nullopt}).empty());
}

TEST(LayoutPage, ScoreCountsMissingCropCostAsZero)
{
    CandidateSlot big;
    big.w = 100;
    big.h = 50;
    // Copied while no crop cost is set, so big stays without one but still counts as a frame in
    // the mean.
    CandidateSlot small = big;
    small.h = 25;
    small.cropCost = 0.5;
    // 0.5 + 0.25 covered, mean crop 0.25, sizes 2:1.
    EXPECT_DOUBLE_EQ(scoreSlots({big, small}), 0.75 - 0.8 * (0.5 / 2) - 0.07 * std::log(2));
}

} // namespace
} // namespace quillory
