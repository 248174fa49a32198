/*
 * Builds binary split trees over photos in a fixed order and turns a chosen tree into page
 * rectangles. LayoutTreeGenerator joins the kept trees of each pair of adjacent sub-ranges, side
 * by side and stacked. TreePruner keeps the tree with the most even areas per bucket of similar
 * ratios, then the best ranked few. Trees refer to their children by index into nodes_, and memo_
 * holds the indexes kept for each range. placeTree finally walks down from a root, dividing a box
 * by the stored fractions.
 */
#include "layout/LayoutTrees.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numbers>
#include <cmath>
#include <limits>

namespace quillory {

// Fills in the shape only; the links to the children are left to the caller. Ratios are width over
// height, and `fraction` is the first child's share of the divided side.
LayoutTree splitTree(const LayoutTree& a, const LayoutTree& b, SplitAxis axis)
{
    LayoutTree tree;
    tree.axis = axis;
    if (axis == SplitAxis::Columns) {
        // At equal height the widths add up: ratios 1.5 and 0.5 give 2, with 0.75 of the width for
        // the first.
        tree.fraction = a.ratio / (a.ratio + b.ratio);
        tree.ratio = a.ratio + b.ratio;
    } else {
        // At equal width the heights, 1 / ratio, add up: 1.5 and 0.5 give 0.375, with 0.25 of the
        // height for the first.
        tree.fraction = b.ratio / (a.ratio + b.ratio);
        tree.ratio = 1 / (1 / a.ratio + 1 / b.ratio);
    }
    // A child's area shares refer to its own box, so they shrink by the part of the parent it
    // receives.
    tree.minArea = std::min(a.minArea * tree.fraction, b.minArea * (1 - tree.fraction));
    tree.maxArea = std::max(a.maxArea * tree.fraction, b.maxArea * (1 - tree.fraction));
    return tree;
}

double ratioBucket(double ratio)
{
    // Adding a half before floor rounds to the nearest bucket, halves upward. A ratio of 1.5 gives
    // 3.24 and so bucket 3.
    return std::floor(std::log(ratio) * kBucketsPerLogUnit + 0.5);
}

namespace {

// Bucket k holds the ratios from exp((k − 0.5) / 8) up to exp((k + 0.5) / 8). A ratio farther
// than a relative 1e-12 from those bounds has a logarithm far enough from a half bucket that
// rounding cannot go either way, so its bucket follows from the bounds alone.
class BucketBounds {
public:
    static constexpr int kWidest = 400; // buckets −400…400: ratios e^±50
    // Tied to the shift by 44 in bucketOf, which leaves the top eight mantissa bits as the index;
    // change both together.
    static constexpr int kLogSteps = 256;

    BucketBounds()
    {
        // One bound more than there are buckets, because bucketOf also reads the lower bound of
        // bucket k + 1.
        for (int k = -kWidest; k <= kWidest + 1; ++k) {
            const int slot = k + kWidest;
            lower_[static_cast<std::size_t>(slot)] = std::exp((k - 0.5) / kBucketsPerLogUnit);
        }
        // Logarithms are taken at the middle of each step, which halves the largest error.
        for (int i = 0; i < kLogSteps; ++i)
            mantissaLog_[static_cast<std::size_t>(i)] = std::log(1 + (i + 0.5) / kLogSteps);
    }

    double bucketOf(double ratio) const
    {
        const auto bits = std::bit_cast<std::uint64_t>(ratio);
        const int exponent = static_cast<int>((bits >> 52) & 0x7ff);
        if (!(ratio > 0) || exponent == 0 || exponent == 0x7ff)
            return ratioBucket(ratio); // zero, subnormal, infinite or not a number
        // ln(ratio) to within 0.002 (0.016 of a bucket): the binary exponent plus a table of
        // mantissa logarithms. The estimate is at most one bucket off.
        const double approxLog =
            (exponent - 1023) * std::numbers::ln2 + mantissaLog_[static_cast<std::size_t>((bits >> 44) & (kLogSteps - 1))];
        // For 1.5 the table gives about 0.407, so shifted is about 403.75 and k starts at 3. Its
        // bounds, about 1.367 and 1.549, confirm it.
        const double shifted = approxLog * kBucketsPerLogUnit + 0.5 + kWidest;
        // The spare room at both ends keeps k - 1 and k + 2 inside the table during the correction
        // below. A NaN would fail this test too.
        if (!(shifted >= 2 && shifted < 2 * kWidest - 1))
            return ratioBucket(ratio);
        int k = static_cast<int>(shifted) - kWidest; // truncation of a positive value: floor
        // Corrects the estimate by at most one bucket. After a step down, the second test cannot
        // step up again, since the ratio is below that very bound.
        k -= ratio < lower(k) ? 1 : 0;
        k += ratio >= lower(k + 1) ? 1 : 0;
        constexpr double kHair = 1e-12;
        // This close to a bound, the rounding of exp and log may disagree, so the logarithm
        // decides and the answer equals ratioBucket's.
        if (ratio - lower(k) <= lower(k) * kHair || lower(k + 1) - ratio <= lower(k + 1) * kHair)
            return ratioBucket(ratio);
        return k;
    }

private:
    double lower(int k) const
    {
        const int slot = k + kWidest;
        return lower_[static_cast<std::size_t>(slot)];
    }

    std::array<double, 2 * kWidest + 2> lower_;
    std::array<double, kLogSteps> mantissaLog_;
};

// Filled during static initialisation and only read afterwards; a static initialiser in another
// source file may run before that.
const BucketBounds kBucketBounds;

} // namespace

double lookupRatioBucket(double ratio)
{
    return kBucketBounds.bucketOf(ratio);
}

// Zero when all photos get equal areas, and larger the more uneven they are: a largest area twice
// the smallest gives 0.69.
double treeQuality(const LayoutTree& tree)
{
    return std::log(tree.maxArea / tree.minArea);
}

// ---- TreePruner ----

TreePruner::TreePruner(int lowestBucket, int highestBucket)
    : lowestBucket_(lowestBucket)
    , entryOfBucket_(static_cast<std::size_t>(std::max(0, highestBucket - lowestBucket + 1)), -1)
{
}

// Answers an index into entries_, or -1. The bucket is a double because an unusable ratio can
// yield infinity or NaN; those fail the range test and reach the search, where NaN needs its own
// comparison.
int TreePruner::findEntry(double bucket) const
{
    const double offset = bucket - lowestBucket_;
    if (offset >= 0 && offset < static_cast<double>(entryOfBucket_.size()))
        return entryOfBucket_[static_cast<std::size_t>(offset)];
    // Outside the direct table (extreme shapes): search the few entries.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const double other = entries_[i].bucket;
        if (other == bucket || (std::isnan(other) && std::isnan(bucket)))
            return static_cast<int>(i);
    }
    return -1;
}

// Computes the logarithm on first use and caches it in the entry, as many entries are replaced
// before it is needed.
double TreePruner::qualityOf(Entry& entry)
{
    if (!entry.qualityKnown) {
        entry.quality = std::log(entry.areaSpread);
        entry.qualityKnown = true;
    }
    return entry.quality;
}

// The caller must have checked that the bucket has no entry yet. The table is set before the push,
// while the size still equals the new entry's index.
void TreePruner::addEntry(double bucket, const LayoutTree& tree, double areaSpread)
{
    const double offset = bucket - lowestBucket_;
    if (offset >= 0 && offset < static_cast<double>(entryOfBucket_.size()))
        entryOfBucket_[static_cast<std::size_t>(offset)] = static_cast<int>(entries_.size());
    entries_.push_back({bucket, tree, areaSpread, 0, false});
}

bool TreePruner::replaces(double areaSpread, Entry& kept)
{
    // The logarithm never decreases, so a spread that is not smaller cannot give a strictly
    // lower quality; only then are the logarithms worth comparing.
    if (!(areaSpread < kept.areaSpread))
        return false;
    // Strictly lower only, so on a tie the tree offered first stays.
    return std::log(areaSpread) < qualityOf(kept);
}

void TreePruner::offer(const LayoutTree& tree)
{
    const double bucket = lookupRatioBucket(tree.ratio);
    const double areaSpread = tree.maxArea / tree.minArea;
    const int found = findEntry(bucket);
    if (found < 0) {
        addEntry(bucket, tree, areaSpread);
        return;
    }
    Entry& kept = entries_[static_cast<std::size_t>(found)];
    // Replacing in place keeps the entry's index, so entryOfBucket_ stays valid. The reset flag
    // discards the old tree's cached quality.
    if (replaces(areaSpread, kept))
        kept = {bucket, tree, areaSpread, 0, false};
}

// Ranks the kept trees, returns at most kTreesPerRange of them, best first, and empties the pruner
// for the next range.
std::vector<LayoutTree> TreePruner::finish(double targetRatio)
{
    struct Ranked {
        double key;
        const LayoutTree* tree;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(entries_.size());
    // The logarithm treats too wide and too narrow alike: ratios 2 and 0.5 are both 0.69 away from
    // a target of 1. Uneven areas add to the key, and the lowest key wins.
    for (Entry& entry : entries_)
        ranked.push_back({std::abs(std::log(entry.tree.ratio / targetRatio)) + kQualityWeight * qualityOf(entry), &entry.tree});
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& x, const Ranked& y) { return x.key < y.key; });

    // Trees are copied out here because `ranked` points into entries_, which is cleared below.
    std::vector<LayoutTree> kept;
    const std::size_t count = std::min<std::size_t>(ranked.size(), kTreesPerRange);
    kept.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        kept.push_back(*ranked[i].tree);

    // Resets only the slots in use rather than the whole table, and needs the entries to find
    // them, so it must precede the clear.
    for (const Entry& entry : entries_) {
        const double offset = entry.bucket - lowestBucket_;
        if (offset >= 0 && offset < static_cast<double>(entryOfBucket_.size()))
            entryOfBucket_[static_cast<std::size_t>(offset)] = -1;
    }
    entries_.clear();
    return kept;
}

std::vector<LayoutTree> pruneTrees(const std::vector<LayoutTree>& trees, double targetRatio)
{
    TreePruner pruner;
    for (const LayoutTree& tree : trees)
        pruner.offer(tree);
    return pruner.finish(targetRatio);
}

// ---- LayoutTreeGenerator ----

namespace {

// Bucket bounds covering every tree of the photos: a tree of k photos has a ratio between
// (smallest ratio) / k and k × (largest ratio).
std::pair<int, int> bucketSpan(const std::vector<double>& ratios)
{
    if (ratios.empty())
        return {0, 0};
    const auto [smallest, largest] = std::minmax_element(ratios.begin(), ratios.end());
    const double n = static_cast<double>(ratios.size());
    // For ratios 0.75 and 1.5 the bounds are -10 and 11, including two spare buckets at each end.
    const double low = std::floor(std::log(*smallest / n) * kBucketsPerLogUnit) - 2;
    const double high = std::ceil(std::log(*largest * n) * kBucketsPerLogUnit) + 2;
    constexpr double kWidest = 1 << 14;
    // The negated tests also catch the infinity or NaN that a zero or negative ratio produces. The
    // fallback span costs only speed, since findEntry searches for buckets outside it.
    if (!(low >= -kWidest) || !(high <= kWidest))
        return {-512, 512};
    return {static_cast<int>(low), static_cast<int>(high)};
}

} // namespace

// Members initialise in declaration order: ratios_ must be declared before memo_ and pruner_, and
// memo_ before built_. The parameter has been moved from, so the sizes come from ratios_.
LayoutTreeGenerator::LayoutTreeGenerator(std::vector<double> photoRatios, double targetRatio)
    : ratios_(std::move(photoRatios))
    , targetRatio_(targetRatio)
    , memo_((ratios_.size() + 1) * (ratios_.size() + 1))
    , built_(memo_.size(), 0)
    , pruner_(bucketSpan(ratios_).first, bucketSpan(ratios_).second)
{
    nodes_.reserve(ratios_.size() * 40);
    // Leaves go in first, so a leaf's node index equals its photo index.
    for (std::size_t i = 0; i < ratios_.size(); ++i) {
        LayoutTree leaf;
        leaf.photoIndex = static_cast<int>(i);
        leaf.ratio = ratios_[i];
        nodes_.push_back(leaf);
        // memo_ is a square table with a row per first photo and a column per end, the end being
        // exclusive. With three photos, photo 1 alone is slot 1 * 4 + 2 = 6.
        const std::size_t single = i * (ratios_.size() + 1) + i + 1;
        memo_[single] = {static_cast<int>(i)};
        built_[single] = 1;
    }
}

// Building fills slots of memo_ without resizing it, so the returned reference survives later
// builds.
const std::vector<int>& LayoutTreeGenerator::rangeTrees(int first, int end)
{
    const std::size_t key = static_cast<std::size_t>(first) * (ratios_.size() + 1) + static_cast<std::size_t>(end);
    if (!built_[key])
        buildRange(first, end);
    return memo_[key];
}

void LayoutTreeGenerator::buildRange(int first, int end)
{
    const std::size_t stride = ratios_.size() + 1;
    // Sub-ranges first: the pruner serves one range at a time.
    for (int cut = first + 1; cut < end; ++cut) {
        rangeTrees(first, cut);
        rangeTrees(cut, end);
    }
    // The hot loop of the engine: every pair of subtrees, side by side and then stacked, in
    // generation order. The shapes of one cut's splits are computed in straight runs first;
    // only a split that opens a bucket or beats its bucket's kept tree becomes a node.
    struct Shape {
        // A flat copy of what the loop needs from a node; the stored inverse saves divisions for
        // stacked splits.
        int id;
        double ratio, inverse, minArea, maxArea;
    };
    constexpr std::size_t kMaxSplits = 2 * kTreesPerRange * kTreesPerRange;
    std::array<Shape, kTreesPerRange> firstShapes;
    std::array<Shape, kTreesPerRange> secondShapes;
    std::array<double, kMaxSplits> ratio, fraction, minArea, maxArea, areaSpread, bucket;
    // The fixed arrays are large enough because finish never returns more than kTreesPerRange
    // trees.
    const auto shapesOf = [&](const std::vector<int>& ids, std::array<Shape, kTreesPerRange>& shapes) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const LayoutTree& tree = nodes_[static_cast<std::size_t>(ids[i])];
            shapes[i] = {ids[i], tree.ratio, 1 / tree.ratio, tree.minArea, tree.maxArea};
        }
        return ids.size();
    };
    for (int cut = first + 1; cut < end; ++cut) {
        const std::size_t firstCount = shapesOf(memo_[static_cast<std::size_t>(first) * stride + cut], firstShapes);
        const std::size_t secondCount = shapesOf(memo_[static_cast<std::size_t>(cut) * stride + end], secondShapes);
        const std::size_t splits = 2 * firstCount * secondCount;
        std::size_t k = 0;
        for (std::size_t i = 0; i < firstCount; ++i) {
            const Shape& a = firstShapes[i];
            for (std::size_t j = 0; j < secondCount; ++j, k += 2) {
                const Shape& b = secondShapes[j];
                // These are splitTree's formulas written out for both axes; the two places must
                // agree. Even slots hold columns, odd slots rows.
                const double sum = a.ratio + b.ratio;
                ratio[k] = sum;
                fraction[k] = a.ratio / sum;
                ratio[k + 1] = 1 / (a.inverse + b.inverse);
                fraction[k + 1] = b.ratio / sum;
                for (std::size_t t = k; t < k + 2; ++t) {
                    minArea[t] = std::min(a.minArea * fraction[t], b.minArea * (1 - fraction[t]));
                    maxArea[t] = std::max(a.maxArea * fraction[t], b.maxArea * (1 - fraction[t]));
                }
            }
        }
        for (std::size_t t = 0; t < splits; ++t) {
            areaSpread[t] = maxArea[t] / minArea[t];
            bucket[t] = kBucketBounds.bucketOf(ratio[t]);
        }
        for (std::size_t t = 0; t < splits; ++t) {
            const int found = pruner_.findEntry(bucket[t]);
            // The same decision as TreePruner::offer, taken before a tree is built because most of
            // the work can then be skipped.
            if (found >= 0 && !pruner_.replaces(areaSpread[t], pruner_.entries_[static_cast<std::size_t>(found)]))
                continue;
            // Recovers the pair from the slot number: with a secondCount of 3, slot 11 is odd, so
            // rows, and pair 5 is first shape 1 with second shape 2.
            const std::size_t pair = t / 2;
            LayoutTree tree;
            tree.a = firstShapes[pair / secondCount].id;
            tree.b = secondShapes[pair % secondCount].id;
            tree.axis = t % 2 == 0 ? SplitAxis::Columns : SplitAxis::Rows;
            tree.fraction = fraction[t];
            tree.ratio = ratio[t];
            tree.minArea = minArea[t];
            tree.maxArea = maxArea[t];
            if (found < 0)
                pruner_.addEntry(bucket[t], tree, areaSpread[t]);
            else
                pruner_.entries_[static_cast<std::size_t>(found)] = {bucket[t], tree, areaSpread[t], 0, false};
        }
    }
    std::vector<int>& ids = memo_[static_cast<std::size_t>(first) * stride + end];
    // finish returns copies, so growing nodes_ here cannot invalidate the tree being read.
    // Indexes, unlike pointers, stay good when nodes_ reallocates.
    for (const LayoutTree& tree : pruner_.finish(targetRatio_)) {
        ids.push_back(static_cast<int>(nodes_.size()));
        nodes_.push_back(tree);
    }
    built_[static_cast<std::size_t>(first) * stride + end] = 1;
}

// ---- placing ----

void placeTree(const LayoutTreeGenerator& trees, int node, double x, double y, double w, double h, const PageBox& box,
               PageSlots& slots)
{
    const LayoutTree& tree = trees.node(node);
    if (tree.isLeaf()) {
        // Boxes are measured in page heights: the page is pageRatio wide and 1 high, so w / h is a
        // true shape.
        const double boxRatio = w / h;
        const double ratio = tree.ratio;
        // Zero for an exact fit; a photo of 1.5 in a box of 1.2 costs 0.22.
        double cost = std::abs(std::log(boxRatio / ratio));
        // A portrait photo in a landscape frame (or the reverse) loses most of its subject.
        if ((ratio < 0.9 && boxRatio > 1.1) || (ratio > 1.1 && boxRatio < 0.9))
            cost += 2;
        CandidateSlot slot;
        slot.photoIndex = tree.photoIndex;
        slot.photoRatio = ratio;
        slot.cropCost = cost;
        // Converts to percent of the page: on a page of ratio 1.5, x 0.75 becomes 50.
        slot.x = x / box.pageRatio * 100;
        slot.y = y * 100;
        slot.w = w / box.pageRatio * 100;
        slot.h = h * 100;
        slots.push_back(slot);
        return;
    }
    if (tree.axis == SplitAxis::Columns) {
        // The gap takes at most a fifth of the box, so deep splits keep room for photos: in a
        // width of 0.1, a gap of 0.03 shrinks to 0.02.
        const double gap = std::min(box.gapX, 0.2 * w);
        const double firstWidth = (w - gap) * tree.fraction;
        placeTree(trees, tree.a, x, y, firstWidth, h, box, slots);
        // The second child gets the exact remainder, so the two and the gap fill the box without
        // drift.
        placeTree(trees, tree.b, x + firstWidth + gap, y, w - gap - firstWidth, h, box, slots);
    } else {
        const double gap = std::min(box.gapY, 0.2 * h);
        const double firstHeight = (h - gap) * tree.fraction;
        placeTree(trees, tree.a, x, y, w, firstHeight, box, slots);
        placeTree(trees, tree.b, x, y + firstHeight + gap, w, h - gap - firstHeight, box, slots);
    }
}

// The first child is placed before the second, so the slots come out in photo order.
PageSlots placeTree(const LayoutTreeGenerator& trees, int node, const PageBox& box)
{
    PageSlots slots;
    placeTree(trees, node, box.x, box.y, box.w, box.h, box, slots);
    return slots;
}

} // namespace quillory
