/*
 * Proposes spreads by cutting the photo list, in its given order, at each allowed place and
 * pairing the page layouts of the two parts. Each pair is scored, pairs with very uneven frame
 * sizes are filtered out, and the rest are sorted, cleared of lookalikes and cut to the limit.
 * smartSpreadLayouts runs this once with the photos' own ratios and, if a photo is smart-square,
 * again with squares, then merges both lists by score.
 */
#include "layout/SpreadLayouts.h"

#include "layout/PageLayouts.h"

#include <algorithm>
#include <future>
#include <cmath>
#include <limits>

namespace quillory {

namespace {

constexpr double kBalanceWeight = 0.12;
constexpr double kSizeRatioWeight = 0.18;

double roundHalfUp(double value)
{
    // Halves go up below zero too: -2.5 gives -2, where std::round gives -3.
    return std::floor(value + 0.5);
}

struct AreaSummary {
    double sum = 0;
    // The infinities let the first area replace both limits.
    double largest = -std::numeric_limits<double>::infinity();
    double smallest = std::numeric_limits<double>::infinity();
};

AreaSummary summarise(const PageSlots& slots)
{
    AreaSummary summary;
    for (const CandidateSlot& slot : slots) {
        const double area = slot.w * slot.h;
        summary.sum += area;
        summary.largest = std::max(summary.largest, area);
        summary.smallest = std::min(summary.smallest, area);
    }
    return summary;
}

// Rounded rectangles in page order; candidates with equal keys look the same.
std::vector<double> repeatKey(const LayoutCandidate& candidate)
{
    std::vector<double> key;
    key.reserve((candidate.left.size() + candidate.right.size()) * 5 + 1);
    const auto add = [&](const PageSlots& slots) {
        for (const CandidateSlot& slot : slots) {
            key.push_back(slot.photoIndex);
            key.push_back(roundHalfUp(slot.x));
            key.push_back(roundHalfUp(slot.y));
            key.push_back(roundHalfUp(slot.w));
            key.push_back(roundHalfUp(slot.h));
        }
    };
    add(candidate.left);
    key.push_back(-1); // page separator; photo indices are never negative
    add(candidate.right);
    return key;
}

double scoreOr0(const LayoutCandidate& candidate)
{
    return candidate.score.value_or(0);
}

} // namespace

bool spreadCutAllowed(int photoCount, int leftCount)
{
    if (photoCount <= 6)
        return true;
    // Integer division: 11 photos need at least 11 / 4 = 2 on each page, so 1 | 10 is refused and
    // 2 | 9 allowed.
    return std::min(leftCount, photoCount - leftCount) >= photoCount / 4;
}

std::vector<LayoutCandidate> spreadLayouts(const std::vector<LayoutPhoto>& photos, const LayoutOptions& options)
{
    std::vector<LayoutCandidate> candidates;
    const int n = static_cast<int>(photos.size());
    if (n == 0)
        return candidates;
    const PageBox box = pageBox(options);
    LayoutTreeGenerator trees(layoutRatios(photos), box.targetRatio());

    // A single photo goes on the left page and the right stays empty. No size ratio or score is
    // set here, so this branch has to return before the filter and sort below, which dereference
    // both.
    if (n == 1) {
        for (ScoredPage& page : rangePageLayouts(trees, 0, 1, box, kPageLayoutsPerSide)) {
            LayoutCandidate candidate;
            candidate.left = std::move(page.slots);
            candidate.leftCount = 1;
            candidates.push_back(std::move(candidate));
        }
        return candidates;
    }

    for (int cut = 1; cut < n; ++cut) {
        if (!spreadCutAllowed(n, cut))
            continue;
        // Each left layout is paired with each right one, so five a side give 25 candidates for
        // this cut; a side without layouts gives none.
        const std::vector<ScoredPage> lefts = rangePageLayouts(trees, 0, cut, box, kPageLayoutsPerSide);
        const std::vector<ScoredPage> rights = rangePageLayouts(trees, cut, n, box, kPageLayoutsPerSide);
        for (const ScoredPage& left : lefts) {
            const AreaSummary leftAreas = summarise(left.slots);
            for (const ScoredPage& right : rights) {
                const AreaSummary rightAreas = summarise(right.slots);
                const double leftMean = leftAreas.sum / static_cast<double>(left.slots.size());
                const double rightMean = rightAreas.sum / static_cast<double>(right.slots.size());
                // The absolute logarithm treats both directions alike: a left mean area twice or
                // half the right one gives 0.693 and costs 0.12 × 0.693, about 0.083.
                const double balance = std::abs(std::log(leftMean / rightMean));
                // Compares the largest and smallest frame of the whole spread. Equal areas give 1,
                // whose logarithm costs nothing; a ratio of 6 costs about 0.32.
                const double sizeRatio =
                    std::max(leftAreas.largest, rightAreas.largest) / std::min(leftAreas.smallest, rightAreas.smallest);
                LayoutCandidate candidate;
                candidate.left = left.slots;
                candidate.right = right.slots;
                candidate.leftCount = cut;
                candidate.rightCount = n - cut;
                candidate.sizeRatio = sizeRatio;
                candidate.score = left.score + right.score - kBalanceWeight * balance - kSizeRatioWeight * std::log(sizeRatio);
                candidates.push_back(std::move(candidate));
            }
        }
    }

    // Very uneven frame sizes are dropped, unless nothing else is left: then the most even.
    std::vector<LayoutCandidate> kept;
    for (LayoutCandidate& candidate : candidates)
        if (*candidate.sizeRatio <= kSizeRatioLimit)
            kept.push_back(std::move(candidate));
    if (kept.empty() && !candidates.empty()) {
        std::size_t mostEven = 0;
        // The strict comparison keeps the earliest candidate on a tie.
        for (std::size_t i = 1; i < candidates.size(); ++i)
            if (*candidates[i].sizeRatio < *candidates[mostEven].sizeRatio)
                mostEven = i;
        kept.push_back(std::move(candidates[mostEven]));
    }

    // Stable, so equal scores keep the order of generation, with smaller left pages first.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const LayoutCandidate& x, const LayoutCandidate& y) { return *x.score > *y.score; });

    std::vector<LayoutCandidate> result;
    std::vector<std::vector<double>> seen;
    for (LayoutCandidate& candidate : kept) {
        std::vector<double> key = repeatKey(candidate);
        // Because the list is already sorted, the best-scored of several lookalikes is the one
        // that stays. Keys hold whole numbers, so frames at x 33.0 and 33.4 count as the same. The
        // search stays short, as `seen` grows only along with `result`.
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            continue;
        seen.push_back(std::move(key));
        result.push_back(std::move(candidate));
        if (result.size() == kSpreadCandidates)
            break;
    }
    return result;
}

std::vector<LayoutCandidate> smartSpreadLayouts(const std::vector<LayoutPhoto>& photos, const LayoutOptions& options)
{
    const bool anySmartSquare =
        std::any_of(photos.begin(), photos.end(), [](const LayoutPhoto& photo) { return photo.smartSquare; });
    if (!anySmartSquare)
        return spreadLayouts(photos, options);

    // Only the ratio changes in this copy; count and order stay, so photo indices mean the same in
    // both lists.
    std::vector<LayoutPhoto> squared = photos;
    for (LayoutPhoto& photo : squared)
        if (photo.smartSquare)
            photo.layoutAspectRatio = 1;

    // The two lists are independent; making the squared one on a second thread halves the
    // wait for a drop of many photos.
    auto squaredLayouts = std::async(std::launch::async, [&squared, &options] { return spreadLayouts(squared, options); });
    // Should this call throw, the future's destructor waits for the second thread. That thread
    // reads `squared` by reference, so the future has to stay declared after it.
    std::vector<LayoutCandidate> plain = spreadLayouts(photos, options);

    // Copied, not moved, because the best plain layout may be needed again at the end.
    std::vector<LayoutCandidate> merged = plain;
    for (LayoutCandidate& variant : squaredLayouts.get()) {
        variant.backgroundCrop = true;
        // A variant without a score counts as 0 and gets -0.08, which places it behind an unscored
        // plain layout.
        variant.score = scoreOr0(variant) - kBackgroundCropPenalty;
        merged.push_back(std::move(variant));
    }
    // On equal scores the plain layouts come first, as they were put in first.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const LayoutCandidate& x, const LayoutCandidate& y) { return scoreOr0(x) > scoreOr0(y); });
    if (merged.size() > kSpreadCandidates)
        merged.resize(kSpreadCandidates);

    // The list always keeps at least one layout made from the photos' own shapes.
    const bool allVariants =
        std::all_of(merged.begin(), merged.end(), [](const LayoutCandidate& candidate) { return candidate.backgroundCrop; });
    // The lowest-ranked variant gives way to the best plain layout. A non-empty `plain` also
    // guarantees that `merged` has a last element.
    if (!plain.empty() && allVariants)
        merged.back() = plain.front();
    return merged;
}

} // namespace quillory
