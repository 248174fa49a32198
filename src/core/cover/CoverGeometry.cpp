/*
 * Lays the cover sheet out from left to right as turn-in, back page, spine, front page, turn-in,
 * and derives positions on it. The coverGeometry overloads reduce their input to a page size and a
 * spine width and end in the first one, so the layout is computed in one place.
 */
#include "cover/CoverGeometry.h"

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

double spineOf(std::optional<double> spineWidth)
{
    // Zero and non-numbers count as unset, like a missing width.
    const double width = spineWidth && *spineWidth != 0 && !std::isnan(*spineWidth) ? *spineWidth : kDefaultSpineWidth;
    // A width of 0.05 or -2 becomes 0.1. Non-numbers must be sorted out before this line, as
    // std::max would turn them into 0.1 instead of the default.
    return std::max(kMinimumSpineWidth, width);
}

} // namespace

CoverGeometry coverGeometry(PageInches page, std::optional<double> spineWidth)
{
    CoverGeometry g;
    g.pw = page.width;
    g.ph = page.height;
    g.wrap = 1;
    g.spine = spineOf(spineWidth);
    // For 10 inch wide pages and a 0.75 spine the sheet is 22.75 wide: back 0 to 11, spine 11 to
    // 11.75, front 11.75 to 22.75, folds at 1 and 21.75.
    g.W = 2 * g.wrap + 2 * g.pw + g.spine;
    g.H = g.ph;
    g.back = {0, 0, g.wrap + g.pw, g.H};
    g.spineRect = {g.wrap + g.pw, 0, g.spine, g.H};
    g.front = {g.wrap + g.pw + g.spine, 0, g.wrap + g.pw, g.H};
    g.trimLeft = g.wrap;
    g.trimRight = g.W - g.wrap;
    g.backPage = {g.wrap, 0, g.pw, g.H};
    g.frontPage = {g.wrap + g.pw + g.spine, 0, g.pw, g.H};
    return g;
}

CoverGeometry coverGeometry(const std::optional<std::string>& size, std::optional<double> spineWidth)
{
    return coverGeometry(parseAlbumSize(size), spineWidth);
}

CoverGeometry coverGeometry(const AlbumSettings& settings, const CoverFields& cover)
{
    return coverGeometry(settings.size, cover.spineWidth);
}

Point backPageCentre(const CoverGeometry& g)
{
    return {(g.backPage.x + g.backPage.w / 2) / g.W * 100, (g.backPage.y + g.backPage.h / 2) / g.H * 100};
}

Point frontPageAnchor(const CoverGeometry& g, double fraction)
{
    return {(g.frontPage.x + g.frontPage.w / 2) / g.W * 100, (g.frontPage.y + fraction * g.frontPage.h) / g.H * 100};
}

TitlePositions titlePositions(const CoverGeometry& g)
{
    return {frontPageAnchor(g, 0.2), frontPageAnchor(g, 0.5), frontPageAnchor(g, 0.8)};
}

CoverRect coverRegion(const CoverFields& cover, const CoverGeometry& g, CoverSide side)
{
    if (side == CoverSide::Back)
        return g.back;
    // Runs from the spine's left edge to the sheet's right end, turn-in included.
    if (cover.spineModeKind() == SpineMode::Front)
        return {g.spineRect.x, 0, g.W - g.spineRect.x, g.H};
    return g.front;
}

} // namespace quillory
