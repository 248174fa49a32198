#pragma once
// Layouts of one page holding a run of photos: every kept tree placed into the content box
// and ranked by its page score.

#include "layout/LayoutPhoto.h"
#include "layout/LayoutTrees.h"

namespace quillory {

// Covered share of the page, less 0.8 × the mean crop cost and 0.07 × ln(largest / smallest
// frame area). A missing crop cost counts as 0.
double scoreSlots(const PageSlots& slots);

struct ScoredPage {
    PageSlots slots;
    double score = 0;
};

// The trees of photos first…end−1 placed into `box` and sorted by score, highest first
// (stable); at most `keep` of them.
std::vector<ScoredPage> rangePageLayouts(LayoutTreeGenerator& trees, int first, int end, const PageBox& box, std::size_t keep);

std::vector<double> layoutRatios(const std::vector<LayoutPhoto>& photos);

// All the photos on one page, best first, at most 12; no photos give no layouts.
std::vector<PageSlots> pageLayouts(const std::vector<LayoutPhoto>& photos, const LayoutOptions& options);

} // namespace quillory
