/*
 * Picks a substitute from a family's weights by trying ranges in a fixed order, the first range
 * with a match deciding. Two helpers search a range from its light or its heavy end, and the list
 * may be unsorted.
 */
#include "cover/FontWeightMatch.h"

#include <algorithm>

namespace quillory {

namespace {

// Both limits are included.
std::optional<int> lightestAtLeast(const std::vector<int>& weights, int from, int upTo)
{
    std::optional<int> best;
    for (int w : weights)
        if (w >= from && w <= upTo && (!best || w < *best))
            best = w;
    return best;
}

// The limit itself is excluded, so a caller wanting "lighter or equal" passes one more.
std::optional<int> heaviestBelow(const std::vector<int>& weights, int below)
{
    std::optional<int> best;
    for (int w : weights)
        if (w < below && (!best || w > *best))
            best = w;
    return best;
}

} // namespace

std::optional<int> matchFontWeight(const std::vector<int>& available, int requested)
{
    // Stands for no upper limit.
    constexpr int kMax = 1 << 30;
    if (std::find(available.begin(), available.end(), requested) != available.end())
        return requested;
    if (requested >= 400 && requested <= 500) {
        // From 300 and 600, a request for 450 finds nothing up to 500 and takes 300, although 600
        // is as near.
        if (auto w = lightestAtLeast(available, requested, 500))
            return w;
        if (auto w = heaviestBelow(available, requested))
            return w;
        return lightestAtLeast(available, 501, kMax);
    }
    if (requested < 400) {
        if (auto w = heaviestBelow(available, requested + 1))
            return w;
        return lightestAtLeast(available, requested, kMax);
    }
    if (auto w = lightestAtLeast(available, requested, kMax))
        return w;
    return heaviestBelow(available, requested);
}

} // namespace quillory
