/*
 * Tests how photos are divided over the two pages of a spread and how the resulting candidates are
 * filtered and ranked. spreadLayouts works with the photo ratios as given. smartSpreadLayouts adds
 * variants in which smart-square photos are laid out as squares, marked by backgroundCrop and
 * given a lower score. Several tests call both and compare the results, since a variant's score
 * should be that of the squared photos minus the penalty. Photos keep their order, so a candidate
 * is described by its left and right counts.
 */
#include "layout/SpreadLayouts.h"

#include "layout/LayoutFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace quillory {
namespace {

using testing::albumOptions;
using testing::photosWithRatios;

void expectFillsContentBox(const CandidateSlot& slot)
{
    // 12x8 with margin 10: 2.5 % across, 3.75 % down.
    EXPECT_NEAR(slot.x, 2.5, 1e-9);
    EXPECT_NEAR(slot.y, 3.75, 1e-9);
    EXPECT_NEAR(slot.w, 95, 1e-9);
    EXPECT_NEAR(slot.h, 92.5, 1e-9);
}

TEST(LayoutSpread, OnePhotoFillsTheLeftPage)
{
    const auto candidates = smartSpreadLayouts(photosWithRatios({0.75}), albumOptions());
    ASSERT_EQ(candidates.size(), 1u);
    const LayoutCandidate& only = candidates[0];
    ASSERT_EQ(only.left.size(), 1u);
    expectFillsContentBox(only.left[0]);
    EXPECT_TRUE(only.right.empty());
    EXPECT_EQ(only.leftCount, 1);
    EXPECT_EQ(only.rightCount, 0);
    // A single photo leaves nothing to rank or compare, so score and size ratio stay unset and
    // must not be dereferenced.
    EXPECT_FALSE(only.score);
    EXPECT_FALSE(only.sizeRatio);
    EXPECT_TRUE(only.spacingApplied);
    EXPECT_TRUE(spreadLayouts({}, albumOptions()).empty());
}

TEST(LayoutSpread, TwoPhotosOnePerPage)
{
    const auto plain = smartSpreadLayouts(photosWithRatios({1.5, 0.75}), albumOptions());
    ASSERT_EQ(plain.size(), 1u);
    expectFillsContentBox(plain[0].left[0]);
    expectFillsContentBox(plain[0].right[0]);
    // The index counts through the whole photo list, not from the start of the page.
    EXPECT_EQ(plain[0].right[0].photoIndex, 1);
    // Both photos fill the same content box, so the largest and smallest frame are equal.
    EXPECT_DOUBLE_EQ(*plain[0].sizeRatio, 1);
    ASSERT_TRUE(plain[0].score);

    // A smart-square photo adds the variant that lays it out as a square.
    auto photos = photosWithRatios({1.5, 0.75});
    photos[0].smartSquare = true;
    const auto smart = smartSpreadLayouts(photos, albumOptions());
    ASSERT_EQ(smart.size(), 2u);
    // The order of the two depends on their scores, so they are told apart by the flag.
    const auto& variant = smart[0].backgroundCrop ? smart[0] : smart[1];
    const auto& original = smart[0].backgroundCrop ? smart[1] : smart[0];
    EXPECT_TRUE(variant.backgroundCrop);
    EXPECT_FALSE(original.backgroundCrop);
    EXPECT_EQ(*variant.left[0].photoRatio, 1);
    auto squared = photos;
    // Setting the layout ratio by hand gives the squared layout without the penalty, which leaves
    // 0.08 as the expected difference.
    squared[0].layoutAspectRatio = 1;
    EXPECT_DOUBLE_EQ(*variant.score, *spreadLayouts(squared, albumOptions())[0].score - 0.08);
    EXPECT_GE(*smart[0].score, *smart[1].score);
}

TEST(LayoutSpread, CutRule)
{
    struct Case {
        int photos, left;
        bool allowed;
    };
    const Case cases[] = {{6, 1, true},  {7, 1, true},   {7, 6, true},  {8, 1, false},  {8, 2, true},   {8, 6, true},
                          {8, 7, false}, {24, 5, false}, {24, 6, true}, {24, 18, true}, {24, 19, false}};
    // Up to seven photos, one alone on a page is accepted. The larger cases need a quarter on each
    // page: 2 of 8 and 6 of 24, so 24 | 19 fails with 5 left for the right page.
    for (const Case& c : cases)
        EXPECT_EQ(spreadCutAllowed(c.photos, c.left), c.allowed) << c.photos << " | " << c.left;

    const auto eight = spreadLayouts(photosWithRatios({1.5, 1.5, 0.75, 1, 1.5, 0.75, 1.5, 1.5}), albumOptions());
    ASSERT_FALSE(eight.empty());
    // The same rule seen from outside: no candidate may leave one photo alone on a page.
    for (const LayoutCandidate& candidate : eight) {
        EXPECT_GE(candidate.leftCount, 2);
        EXPECT_GE(candidate.rightCount, 2);
    }
}

TEST(LayoutSpread, RankedDistinctAndWithinTheSizeLimit)
{
    const std::vector<std::vector<double>> photoSets = {
        {1.5, 1.5, 1.5},
        {1.5, 0.667, 1, 1.333, 0.75},
        {1, 1, 1, 1, 1, 1},
        {1.5, 0.667, 1, 1.333, 0.75, 2, 0.8, 1.25, 0.5625, 1.7778, 1.5, 1},
    };
    for (const auto& ratios : photoSets) {
        const auto candidates = spreadLayouts(photosWithRatios(ratios), albumOptions());
        ASSERT_FALSE(candidates.empty());
        EXPECT_LE(candidates.size(), kSpreadCandidates);
        std::set<std::vector<long>> keys;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const LayoutCandidate& c = candidates[i];
            EXPECT_EQ(c.leftCount + c.rightCount, static_cast<int>(ratios.size()));
            EXPECT_EQ(c.leftCount, static_cast<int>(c.left.size()));
            EXPECT_LE(*c.sizeRatio, kSizeRatioLimit);
            if (i > 0) {
                // Equal scores are allowed, so this checks for falling or level order.
                EXPECT_LE(*c.score, *candidates[i - 1].score);
            }
            // The key holds frame positions rounded to whole percent, so two layouts that differ
            // by less than the rounding count as repeats.
            std::vector<long> key;
            for (const PageSlots* page : {&c.left, &c.right}) {
                for (const CandidateSlot& s : *page)
                    for (double v : {s.x, s.y, s.w, s.h})
                        key.push_back(std::lround(std::floor(v + 0.5)));
                // Marks the end of a page. Frame values here are not negative, so −1 cannot be
                // mistaken for one, and the same frames divided differently over the pages get
                // different keys.
                key.push_back(-1);
            }
            // insert reports false when the key is already in the set.
            EXPECT_TRUE(keys.insert(key).second) << "repeated layout at " << i;
        }
    }
}

TEST(LayoutSpread, WhenEveryCandidateIsTooUnevenTheMostEvenRemains)
{
    // On a square page without spacing, a page holding the 0.1 and 10 photos gives sizes
    // about 1:100; the page holding 1 and 0.1 about 1:11. Nothing reaches the limit of 6.
    const auto candidates = spreadLayouts(photosWithRatios({1, 0.1, 10}), {{10, 10}, std::nullopt});
    ASSERT_EQ(candidates.size(), 1u);
    EXPECT_EQ(candidates[0].leftCount, 2);
    // The smaller of the two left frames takes 1 / 11 of its page, and the third photo fills the
    // right page alone: 1 to 1 / 11 is a ratio of 11.
    EXPECT_NEAR(*candidates[0].sizeRatio, 11, 1e-9);
}

TEST(LayoutSpread, AllVariantsKeepTheBestPlainLayoutLast)
{
    // Five very wide smart-square photos: squared, they fit so much better that the nine
    // best candidates would all be variants.
    std::vector<LayoutPhoto> photos(5, LayoutPhoto{8, true, std::nullopt});
    const LayoutOptions options{{10, 10}, std::nullopt};
    // Called directly, spreadLayouts adds no variants, even though the photos are marked
    // smart-square.
    const auto plain = spreadLayouts(photos, options);
    auto squared = photos;
    for (LayoutPhoto& photo : squared)
        photo.layoutAspectRatio = 1;
    const auto variants = spreadLayouts(squared, options);
    ASSERT_EQ(variants.size(), kSpreadCandidates);
    // Makes sure the setup is the hard case: even the weakest variant beats the best plain layout
    // after the penalty, so ranking by score alone would leave no plain one.
    ASSERT_GT(*variants.back().score - kBackgroundCropPenalty, *plain.front().score);

    const auto merged = smartSpreadLayouts(photos, options);
    ASSERT_EQ(merged.size(), kSpreadCandidates);
    // Stops before the last entry, which is the place kept for the plain layout.
    for (std::size_t i = 0; i + 1 < merged.size(); ++i)
        EXPECT_TRUE(merged[i].backgroundCrop);
    EXPECT_FALSE(merged.back().backgroundCrop);
    // The plain layout that remains is the best of its kind, with its score unchanged by the
    // penalty.
    EXPECT_EQ(*merged.back().score, *plain.front().score);
    EXPECT_EQ(merged.back().leftCount, plain.front().leftCount);
}

} // namespace
} // namespace quillory
