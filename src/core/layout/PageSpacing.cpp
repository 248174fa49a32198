#include "PageSpacing.h"

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

constexpr double kMaxMarginPercent = 40;

double clampMargin(double value)
{
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, kMaxMarginPercent);
}

double nonNegative(double value)
{
    if (std::isnan(value))
        return 0;
    return std::max(0.0, value);
}

} // namespace

PageSpacing pageSpacing(PageInches page, double margin, double gap)
{
    const double pageHeightUnits = 400 * page.height / page.width;
    PageSpacing spacing;
    spacing.mX = margin / 400 * 100;
    spacing.mY = margin / pageHeightUnits * 100;
    spacing.gX = gap / 2 / 400 * 100;
    spacing.gY = gap / 2 / pageHeightUnits * 100;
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
    if (!(page.width > 0) || !(page.height > 0))
        return 1;
    return page.width / page.height;
}

PageBox pageBox(const LayoutOptions& options)
{
    const double s = pageRatioOf(options.page);
    const PageSpacing spacing = options.spacing.value_or(PageSpacing{});
    const double marginX = clampMargin(spacing.mX) / 100 * s;
    const double marginY = clampMargin(spacing.mY) / 100;
    PageBox box;
    box.pageRatio = s;
    box.x = marginX;
    box.y = marginY;
    box.w = s - 2 * marginX;
    box.h = 1 - 2 * marginY;
    box.gapX = nonNegative(spacing.gX) / 100 * s * 2;
    box.gapY = nonNegative(spacing.gY) / 100 * 2;
    return box;
}

} // namespace quillory
