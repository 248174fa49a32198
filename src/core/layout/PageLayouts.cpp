/*
 * Ranks the ways to lay a run of photos out on one page. pageLayouts turns the photos into ratios
 * and builds a tree generator for the content box; rangePageLayouts then places each tree of the
 * range, scores its slots and sorts. Both the generator's target ratio and the placement come from
 * the same PageBox, so trees are pruned for the shape they will fill.
 */
#include "layout/PageLayouts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillory {

namespace {
constexpr double kCropWeight = 0.8;
constexpr double kUnevenWeight = 0.07;
} // namespace

double scoreSlots(const PageSlots& slots)
{
    // Past this point there is at least one slot, so the mean has a nonzero divisor and the
    // infinities below are replaced.
    if (slots.empty())
        return 0;
    double covered = 0;
    double cropCost = 0;
    double largest = -std::numeric_limits<double>::infinity();
    double smallest = std::numeric_limits<double>::infinity();
    for (const CandidateSlot& slot : slots) {
        // Slot sizes are page percentages: 50 × 100 gives 0.5 of the page.
        const double area = slot.w * slot.h / 10000;
        covered += area;
        cropCost += slot.cropCost.value_or(0);
        largest = std::max(largest, area);
        smallest = std::min(smallest, area);
    }
    // Uncropped slots of 50 × 100 and 50 × 50 score 0.75 − 0.07 × ln 2, about 0.70.
    return covered - kCropWeight * (cropCost / static_cast<double>(slots.size())) - kUnevenWeight * std::log(largest / smallest);
}

std::vector<ScoredPage> rangePageLayouts(LayoutTreeGenerator& trees, int first, int end, const PageBox& box, std::size_t keep)
{
    std::vector<ScoredPage> pages;
    for (int node : trees.rangeTrees(first, end)) {
        ScoredPage page;
        page.slots = placeTree(trees, node, box);
        page.score = scoreSlots(page.slots);
        pages.push_back(std::move(page));
    }
    std::stable_sort(pages.begin(), pages.end(), [](const ScoredPage& x, const ScoredPage& y) { return x.score > y.score; });
    if (pages.size() > keep)
        pages.resize(keep);
    return pages;
}

std::vector<double> layoutRatios(const std::vector<LayoutPhoto>& photos)
{
    std::vector<double> ratios;
    ratios.reserve(photos.size());
    for (const LayoutPhoto& photo : photos)
        ratios.push_back(layoutRatio(photo));
    return ratios;
}

std::vector<PageSlots> pageLayouts(const std::vector<LayoutPhoto>& photos, const LayoutOptions& options)
{
    std::vector<PageSlots> layouts;
    if (photos.empty())
        return layouts;
    const PageBox box = pageBox(options);
    LayoutTreeGenerator trees(layoutRatios(photos), box.targetRatio());
    for (ScoredPage& page : rangePageLayouts(trees, 0, static_cast<int>(photos.size()), box, kTreesPerRange))
        layouts.push_back(std::move(page.slots));
    return layouts;
}

} // namespace quillory
