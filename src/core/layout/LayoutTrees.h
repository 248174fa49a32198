#pragma once
// Guillotine (slicing) trees over a run of photos. A leaf is a photo; a split puts its first
// subtree left of ("columns") or above ("rows") its second. Photos keep their order: a tree
// over photos i…j−1 reads them in that order.
//
// The number of trees grows exponentially with the photo count, so the generator keeps a
// memo per contiguous range and prunes each range to a few trees: the most even tree per
// shape bucket, best-fitting shapes first.

#include "layout/LayoutCandidate.h"
#include "layout/PageSpacing.h"

#include <cstdint>
#include <vector>

namespace quillory {

enum class SplitAxis : std::uint8_t { Columns, Rows };

struct LayoutTree {
    int photoIndex = -1; // leaves only
    int a = -1;          // first child (the earlier photos), by node id
    int b = -1;          // second child
    SplitAxis axis = SplitAxis::Columns;
    double fraction = 0; // share of the cut extent (width or height) given to a
    double ratio = 1;    // width / height of the whole tree without gaps
    double minArea = 1;  // smallest and largest leaf as a share of the tree's box
    double maxArea = 1;
    bool isLeaf() const { return a < 0; }
};

inline constexpr int kTreesPerRange = 12;
inline constexpr double kBucketsPerLogUnit = 8;
inline constexpr double kQualityWeight = 0.12;

// The split node of two trees, by their shapes (child ids are left to the caller).
LayoutTree splitTree(const LayoutTree& a, const LayoutTree& b, SplitAxis axis);

// The shape bucket of a ratio: ln(ratio) × 8 rounded to the nearest integer, halves up.
double ratioBucket(double ratio);

// The same value as ratioBucket, found in a table of bucket bounds; the logarithm is taken
// only for ratios within a hair of a bound or outside the table.
double lookupRatioBucket(double ratio);

// How uneven a tree's photos are: ln(largest leaf area / smallest leaf area).
double treeQuality(const LayoutTree& tree);

// Keeps one tree per shape bucket: the first with the lowest quality. Trees are offered in
// generation order; `finish` returns the kept ones ordered by closeness to the target ratio
// plus unevenness (stable: ties keep the order their buckets first appeared in), at most
// `kTreesPerRange`.
class TreePruner {
public:
    // Buckets inside [lowest, highest] are looked up directly; others still work, slower.
    TreePruner(int lowestBucket = -512, int highestBucket = 512);

    void offer(const LayoutTree& tree);
    std::vector<LayoutTree> finish(double targetRatio);

private:
    friend class LayoutTreeGenerator;
    struct Entry {
        double bucket;
        LayoutTree tree;
        double areaSpread; // maxArea / minArea; its log is the quality
        double quality;    // computed when first needed
        bool qualityKnown;
    };
    int findEntry(double bucket) const;
    void addEntry(double bucket, const LayoutTree& tree, double areaSpread);
    bool replaces(double areaSpread, Entry& kept);
    static double qualityOf(Entry& entry);

    int lowestBucket_;
    std::vector<int> entryOfBucket_; // −1 when the bucket holds nothing yet
    std::vector<Entry> entries_;     // in order of first appearance
};

// Pruning of a whole list, as the generator does it range by range.
std::vector<LayoutTree> pruneTrees(const std::vector<LayoutTree>& trees, double targetRatio);

// Trees over contiguous ranges of one photo list, memoised for the generator's lifetime.
// The target ratio is that of the whole content box for every range.
class LayoutTreeGenerator {
public:
    LayoutTreeGenerator(std::vector<double> photoRatios, double targetRatio);

    int photoCount() const { return static_cast<int>(ratios_.size()); }
    // Node ids of the trees holding exactly photos first…end−1, at most 12.
    const std::vector<int>& rangeTrees(int first, int end);
    const LayoutTree& node(int id) const { return nodes_[static_cast<std::size_t>(id)]; }

private:
    void buildRange(int first, int end);

    std::vector<double> ratios_;
    double targetRatio_;
    std::vector<LayoutTree> nodes_; // leaves first, one per photo
    std::vector<std::vector<int>> memo_;
    std::vector<std::uint8_t> built_;
    TreePruner pruner_;
};

// Places a tree into a rectangle of `box`'s page (page-height units) and appends one slot per
// leaf, in photo order.
void placeTree(const LayoutTreeGenerator& trees, int node, double x, double y, double w, double h, const PageBox& box,
               PageSlots& slots);

// A tree placed into the content rectangle of `box`.
PageSlots placeTree(const LayoutTreeGenerator& trees, int node, const PageBox& box);

} // namespace quillory
