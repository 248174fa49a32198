#pragma once
// Where a dragged logo or title settles: its centre in percent of the sheet, pulled to the
// nearest of its candidate lines (the centre of its own page, the sheet's middle, and the
// other item's height) when closer than the snap threshold, with the guides to show.

#include "cover/CoverGeometry.h"

#include <optional>

namespace quillory {

enum class CoverItem { Logo, Title };

inline constexpr double kCoverSnapThreshold = 1.6; // percent of the sheet, strict

struct CoverSnap {
    Point position;
    std::optional<double> guideX; // a vertical guide at this percent of the width
    std::optional<double> guideY; // a horizontal guide at this percent of the height
};

// `raw` is the unsnapped position, already limited to 0…100 on both axes.
CoverSnap snapCoverItem(CoverItem item, Point raw, const CoverFields& cover, const CoverGeometry& geometry);

} // namespace quillory
