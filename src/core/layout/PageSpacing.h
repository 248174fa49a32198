#pragma once
// The album margin and gap as percentages of a page, and the content box the layout engine
// fills.

#include "document/Album.h"
#include "document/AlbumSize.h"

#include <optional>

namespace quillory {

// All in percent: mX and gX of the page width, mY and gY of the page height. gX and gY are
// half the album gap, the share each of two facing frames gives up.
struct PageSpacing {
    double mX = 0;
    double mY = 0;
    double gX = 0;
    double gY = 0;
};

PageSpacing pageSpacing(const AlbumSettings& settings);
PageSpacing pageSpacing(PageInches page, double margin, double gap);

// What the generators make of a spacing: a margin (page percent) within 0 … 40 and a gap of
// at least 0; a value that is not a number counts as 0.
inline constexpr double kMaxMarginPercent = 40;
double clampMargin(double value);
double nonNegativeGap(double value);

// What every generator needs: the page size and the spacing (absent: no margins, no gaps).
struct LayoutOptions {
    PageInches page;
    std::optional<PageSpacing> spacing;
};

// The album's size (unparsable → 10 × 10) with the spacing of its margin and gap.
LayoutOptions layoutOptions(const AlbumSettings& settings);

// One page's content area in units where the page is 1 high and `pageRatio` (W/H) wide.
struct PageBox {
    double pageRatio = 1;
    double x = 0;
    double y = 0;
    double w = 1;
    double h = 1;
    double gapX = 0; // full horizontal gap between facing frames
    double gapY = 0; // full vertical gap
    double targetRatio() const { return w / h; }
};

PageBox pageBox(const LayoutOptions& options);

// The page's width / height; a size that is not two positive numbers counts as 10 × 10.
double pageRatioOf(PageInches page);

} // namespace quillory
