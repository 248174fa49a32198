/*
 * Converts an album's margin and gap into page percentages and then into the content box the
 * layout engine fills. pageSpacing halves the gap, and pageBox doubles it again, so the two must
 * change together. Limits are applied only in pageBox; the percentages themselves may be out of
 * range.
 */
#include "layout/PageSpacing.h"

#include <algorithm>
#include <cmath>

namespace quillory {

double clampMargin(double value)
{
    // NaN compares false with both bounds, so std::clamp would hand it back.
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, kMaxMarginPercent);
}

double nonNegativeGap(double value)
{
    if (std::isnan(value))
        return 0;
    return std::max(0.0, value);
}

PageSpacing pageSpacing(PageInches page, double margin, double gap)
{
    const double pageHeight = pageHeightUnits(page);
    PageSpacing spacing;
    spacing.mX = margin / kPageWidthUnits * 100;
    spacing.mY = margin / pageHeight * 100;
    spacing.gX = gap / 2 / kPageWidthUnits * 100;
    spacing.gY = gap / 2 / pageHeight * 100;
    return spacing;
}

PageSpacing pageSpacing(const AlbumSettings& settings)
{
    return pageSpacing(parseAlbumSize(settings.size), settings.margin, settings.gap);
}

LayoutOptions layoutOptions(const AlbumSettings& settings)
{
    return {parseAlbumSize(settings.size), pageSpacing(settings)};
}

double pageRatioOf(PageInches page)
{
    // Negated comparisons also catch NaN, which `<= 0` would let through.
    if (!(page.width > 0) || !(page.height > 0))
        return 1;
    return page.width / page.height;
}

PageBox pageBox(const LayoutOptions& options)
{
    const double s = pageRatioOf(options.page);
    const PageSpacing spacing = options.spacing.value_or(PageSpacing{});
    // Horizontal values are scaled by the page ratio: 5 % on a page of ratio 2 is 0.1, leaving a
    // width of 1.8.
    const double marginX = clampMargin(spacing.mX) / 100 * s;
    const double marginY = clampMargin(spacing.mY) / 100;
    PageBox box;
    box.pageRatio = s;
    box.x = marginX;
    box.y = marginY;
    box.w = s - 2 * marginX;
    box.h = 1 - 2 * marginY;
    box.gapX = nonNegativeGap(spacing.gX) / 100 * s * 2;
    box.gapY = nonNegativeGap(spacing.gY) / 100 * 2;
    return box;
}

} // namespace quillory
