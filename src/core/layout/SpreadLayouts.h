#pragma once
// Edge-to-edge proposals for a spread: the first photos on the left page, the rest on the
// right, every split between the pages combined from each page's best layouts.

#include "layout/LayoutCandidate.h"
#include "layout/LayoutPhoto.h"
#include "layout/PageSpacing.h"

namespace quillory {

inline constexpr std::size_t kPageLayoutsPerSide = 5;
inline constexpr std::size_t kSpreadCandidates = 9;
inline constexpr double kSizeRatioLimit = 6;
inline constexpr double kBackgroundCropPenalty = 0.08;

// Whether the photos may be split m | n − m: above 6 photos a page needs at least n/4 of them.
bool spreadCutAllowed(int photoCount, int leftCount);

// Up to 9 candidates, best first.
std::vector<LayoutCandidate> spreadLayouts(const std::vector<LayoutPhoto>& photos, const LayoutOptions& options);

// The edge-to-edge list: spreadLayouts plus, when some photo is smart-square, the variants
// that lay such photos out as squares (marked backgroundCrop, scored 0.08 lower).
std::vector<LayoutCandidate> smartSpreadLayouts(const std::vector<LayoutPhoto>& photos, const LayoutOptions& options);

} // namespace quillory
