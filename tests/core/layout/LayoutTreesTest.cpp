/*
 * Checks the layout trees from their inputs up to finished slots. Album settings become spacing in
 * percent and then a page box measured in page heights; photos are reduced to ratios. Trees join
 * ratios by splits, ratio buckets decide which trees compete, and pruning keeps the best few. The
 * last test runs the generator over every range of neighbouring photos and places its trees in a
 * page box, with kTreesPerRange limiting each range as it limits pruning.
 */
#include "layout/LayoutPhoto.h"
#include "layout/LayoutTrees.h"
#include "layout/PageSpacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace quillory {
namespace {

TEST(LayoutSpacing, MarginAndHalfGapInPercent)
{
    AlbumSettings settings;
    settings.size = "12x8";
    settings.margin = 10;
    settings.gap = 4;
    // The expected values fit a page 400 units wide. Across, 10 / 400 is 2.5 %; a 12x8 page is
    // then 266.7 units high, so down it is 10 / 266.7 = 3.75 %. The gap values are half of 4,
    // because each side of a gap takes half.
    const PageSpacing spacing = pageSpacing(settings);
    EXPECT_DOUBLE_EQ(spacing.mX, 2.5);
    EXPECT_DOUBLE_EQ(spacing.mY, 3.75);
    EXPECT_DOUBLE_EQ(spacing.gX, 0.5);
    EXPECT_DOUBLE_EQ(spacing.gY, 0.75);

    settings.size = "wide";
    EXPECT_DOUBLE_EQ(pageSpacing(settings).mY, 2.5); // unparsable sizes count as 10 × 10
}

TEST(LayoutSpacing, PageBoxInPageHeightUnits)
{
    // With the page height as 1 the page is 1.5 wide, so margins of 2.5 % across and 3.75 % down
    // both become 0.0375. The half gaps are doubled back into full gaps.
    const PageBox box = pageBox({{12, 8}, PageSpacing{2.5, 3.75, 0.5, 0.75}});
    EXPECT_DOUBLE_EQ(box.pageRatio, 1.5);
    EXPECT_DOUBLE_EQ(box.x, 2.5 / 100 * 1.5);
    EXPECT_DOUBLE_EQ(box.y, 0.0375);
    EXPECT_DOUBLE_EQ(box.w, 1.5 - 2 * (2.5 / 100 * 1.5));
    EXPECT_DOUBLE_EQ(box.h, 1 - 2 * 0.0375);
    EXPECT_DOUBLE_EQ(box.gapX, 0.5 / 100 * 1.5 * 2);
    EXPECT_DOUBLE_EQ(box.gapY, 0.75 / 100 * 2);

    // Margins are clamped to 0…40 %, negative gaps count as 0, no spacing means none.
    const PageBox clamped = pageBox({{10, 10}, PageSpacing{55, -3, -1, -1}});
    EXPECT_DOUBLE_EQ(clamped.x, 0.4);
    EXPECT_DOUBLE_EQ(clamped.w, 0.2);
    EXPECT_DOUBLE_EQ(clamped.y, 0);
    EXPECT_DOUBLE_EQ(clamped.gapX, 0);
    const PageBox bare = pageBox({{10, 10}, std::nullopt});
    EXPECT_DOUBLE_EQ(bare.w, 1);
    EXPECT_DOUBLE_EQ(bare.gapY, 0);
}

TEST(LayoutPhotoRatio, FallsBackToOne)
{
    struct Case {
        double aspect;
        std::optional<double> layoutAspect;
        double expected;
    };
    // A positive layout aspect wins over the photo's own; zero or negative ones are passed over.
    // If the photo's aspect is not a positive finite number either, the ratio is 1.
    const Case cases[] = {
        {1.5, std::nullopt, 1.5},        {1.5, 1.0, 1.0},      {1.5, 0.0, 1.5},         {1.5, -2.0, 1.5},
        {std::nan(""), std::nullopt, 1}, {0, std::nullopt, 1}, {-1.5, std::nullopt, 1}, {INFINITY, std::nullopt, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layoutRatio({c.aspect, false, c.layoutAspect}), c.expected) << c.aspect;
}

TEST(LayoutTrees, SplitShapes)
{
    LayoutTree a;
    a.ratio = 1.5;
    LayoutTree b;
    b.ratio = 0.5;
    // Columns share one height, so their ratios add up: 1.5 + 0.5 = 2. The first takes 1.5 / 2 of
    // the width, and with it the area.
    const LayoutTree columns = splitTree(a, b, SplitAxis::Columns);
    EXPECT_DOUBLE_EQ(columns.ratio, 2);
    EXPECT_DOUBLE_EQ(columns.fraction, 0.75);
    EXPECT_DOUBLE_EQ(columns.minArea, 0.25);
    EXPECT_DOUBLE_EQ(columns.maxArea, 0.75);
    // Rows share one width, so the inverse ratios add up: 1 / (1 / 1.5 + 1 / 0.5) = 0.375.
    const LayoutTree rows = splitTree(a, b, SplitAxis::Rows);
    EXPECT_DOUBLE_EQ(rows.ratio, 0.375);
    EXPECT_DOUBLE_EQ(rows.fraction, 0.25); // the wide photo on top takes a quarter of the height
    // Quality is the logarithm of largest over smallest area, here 0.75 / 0.25. Zero means all
    // areas are equal, so lower is better.
    EXPECT_DOUBLE_EQ(treeQuality(rows), std::log(3));
}

TEST(LayoutTrees, RatioBuckets)
{
    // A bucket is eight times the natural logarithm, rounded: 8 × ln 3 = 8.79 gives 9, and 8 × ln
    // 0.75 = −2.30 gives −2.
    EXPECT_EQ(ratioBucket(3), 9);
    EXPECT_EQ(ratioBucket(0.75), -2);
    EXPECT_EQ(ratioBucket(1), 0);

    // The table lookup must agree with the logarithm everywhere, above all at bucket bounds.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> logRatio(-12, 12);
    for (int i = 0; i < 200000; ++i) {
        const double ratio = std::exp(logRatio(random));
        ASSERT_EQ(lookupRatioBucket(ratio), ratioBucket(ratio)) << ratio;
    }
    for (int k = -420; k <= 420; ++k) {
        // Rounding changes at half steps, so this is the bound between buckets k − 1 and k. The
        // loops below step four doubles down, then test eight neighbours upwards across it.
        double ratio = std::exp((k - 0.5) / 8);
        for (int step = 0; step < 4; ++step)
            ratio = std::nextafter(ratio, 0.0);
        for (int step = 0; step < 8; ++step, ratio = std::nextafter(ratio, INFINITY))
            ASSERT_EQ(lookupRatioBucket(ratio), ratioBucket(ratio)) << ratio;
    }
    // The logarithm of 0 and of infinity is itself infinite, so the lookup must match there as
    // well as at the smallest and very large doubles.
    for (double extreme : {1e-300, 5e-324, 1e300, double(INFINITY), 0.0})
        EXPECT_EQ(lookupRatioBucket(extreme), ratioBucket(extreme)) << extreme;
}

LayoutTree shape(double ratio, double minArea, double maxArea, int photoIndex)
{
    LayoutTree tree;
    tree.ratio = ratio;
    tree.minArea = minArea;
    tree.maxArea = maxArea;
    tree.photoIndex = photoIndex; // used here only to tell trees apart
    return tree;
}

TEST(LayoutTrees, PruningKeepsTheFirstMostEvenTreePerBucket)
{
    const std::vector<LayoutTree> trees = {
        shape(1.0, 0.2, 0.8, 0),  // bucket 0, quality ln 4
        shape(1.02, 0.5, 0.5, 1), // bucket 0, quality 0: replaces tree 0 in place
        shape(1.01, 0.5, 0.5, 2), // bucket 0, equal quality: the earlier stays
        shape(2.0, 0.5, 0.5, 3),  // bucket 6
        shape(0.5, 0.5, 0.5, 4),  // bucket −6, as far from the target as bucket 6
    };
    // The result is ordered by closeness to the target, not by input order; tree 1 leads because
    // its ratio falls in the target's own bucket.
    const std::vector<LayoutTree> kept = pruneTrees(trees, 1.0);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].photoIndex, 1);
    EXPECT_EQ(kept[1].photoIndex, 3); // tie with tree 4: its bucket appeared first
    EXPECT_EQ(kept[2].photoIndex, 4);
}

TEST(LayoutTrees, PruningRanksByFitPlusUnevenness)
{
    // Bucket 3 fits the target 1.5 exactly but is uneven; bucket 2 fits less well but is even.
    const std::vector<LayoutTree> trees = {
        shape(1.5, 0.1, 0.9, 0),
        shape(std::exp(2.0 / 8), 0.5, 0.5, 1),
    };
    const std::vector<LayoutTree> kept = pruneTrees(trees, 1.5);
    ASSERT_EQ(kept.size(), 2u);
    // |ln(1.2840 / 1.5)| = 0.155 < 0.12 × ln 9 = 0.264
    EXPECT_EQ(kept[0].photoIndex, 1);

    std::vector<LayoutTree> many;
    // Each tree lands in a bucket of its own and is equally even, so only the distance from 1.0
    // ranks them and the cut falls after index 11.
    for (int i = 0; i < 30; ++i)
        many.push_back(shape(std::exp(i / 8.0), 0.5, 0.5, i));
    const std::vector<LayoutTree> twelve = pruneTrees(many, 1.0);
    ASSERT_EQ(twelve.size(), static_cast<std::size_t>(kTreesPerRange));
    EXPECT_EQ(twelve.front().photoIndex, 0);
    EXPECT_EQ(twelve.back().photoIndex, 11);
}

TEST(LayoutTrees, RangesHoldTheirPhotosInOrder)
{
    LayoutTreeGenerator generator({1.5, 0.667, 1, 1.333, 0.75, 2}, 1.5);
    const PageBox box = pageBox({{12, 8}, std::nullopt});
    for (int first = 0; first < 6; ++first) {
        // Ranges are half open: first is included and end is not, so a range holds end − first
        // photos, down to a single one.
        for (int end = first + 1; end <= 6; ++end) {
            const std::vector<int>& trees = generator.rangeTrees(first, end);
            ASSERT_FALSE(trees.empty());
            EXPECT_LE(trees.size(), static_cast<std::size_t>(kTreesPerRange));
            for (int tree : trees) {
                // Trees are handed out as numbers that belong to this generator, so it must be
                // passed along to place them.
                const PageSlots slots = placeTree(generator, tree, box);
                ASSERT_EQ(slots.size(), static_cast<std::size_t>(end - first));
                for (std::size_t i = 0; i < slots.size(); ++i)
                    EXPECT_EQ(slots[i].photoIndex, first + static_cast<int>(i));
            }
        }
    }
    // The memo hands out the same trees again.
    EXPECT_EQ(&generator.rangeTrees(1, 5), &generator.rangeTrees(1, 5));
}

} // namespace
} // namespace quillory
