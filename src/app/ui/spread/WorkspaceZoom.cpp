/*
 * Pure arithmetic that turns a zoom into pixels per inch or a share of the printed size and back,
 * and finds the zoom that fits a workspace. A spread is 800 pixels wide at zoom 1 whatever its
 * page size, so its conversions need the page width, while the cover's use one fixed scale.
 */
#include "ui/spread/WorkspaceZoom.h"

#include <algorithm>
#include <cmath>

namespace quillory::workspacezoom {

namespace {

double roundTo2(double value)
{
    return std::round(value * 100) / 100;
}

// Room kept free around the drawing: the zoom bar above, the "Frame" button below, margins.
constexpr int kSpreadSpareWidth = 90;
constexpr int kSpreadSpareHeight = 146;
constexpr int kCoverSpareWidth = 90;
constexpr int kCoverSpareHeight = 90;

} // namespace

double maxSpreadZoom(PageInches page)
{
    return kMaxPrintShare * 2 * page.width * kScreenInch / 800;
}

double maxCoverZoom()
{
    return kMaxPrintShare * kScreenInch / kCoverPixelsPerInch;
}

// The tighter direction decides: a 1290 × 946 workspace leaves 1200 × 800, and 10 × 10 inch pages
// give min(1200 / 800, 800 / 400) = 1.5.
double spreadFitZoom(QSize workspace, PageInches page)
{
    // The lower bounds keep the zoom positive when the workspace is smaller than the spare room.
    const double availableWidth = std::max(200, workspace.width() - kSpreadSpareWidth);
    const double availableHeight = std::max(150, workspace.height() - kSpreadSpareHeight);
    const double spreadAspect = 2 * page.width / page.height;
    const double z = std::min(availableWidth / 800, availableHeight / (800 / spreadAspect));
    return roundTo2(std::clamp(z, kMinFitZoom, maxSpreadZoom(page)));
}

double coverFitZoom(QSize workspace, double sheetWidth, double sheetHeight)
{
    const double availableWidth = std::max(200, workspace.width() - kCoverSpareWidth);
    const double availableHeight = std::max(150, workspace.height() - kCoverSpareHeight);
    const double z =
        std::min(availableWidth / (sheetWidth * kCoverPixelsPerInch), availableHeight / (sheetHeight * kCoverPixelsPerInch));
    // Clamping after rounding keeps the result within the limits.
    return std::clamp(roundTo2(z), kMinFitZoom, maxCoverZoom());
}

double spreadDpi(double zoom, PageInches page)
{
    // One page takes half of the 800 units: 10 inches at zoom 1.5 give 60.
    return 400 * zoom / page.width;
}

double spreadPrintShare(double zoom, PageInches page)
{
    return zoom * 800 / (2 * page.width * kScreenInch);
}

double spreadZoomForShare(double share, PageInches page)
{
    return share * 2 * page.width * kScreenInch / 800;
}

double coverPrintShare(double zoom)
{
    return zoom * kCoverPixelsPerInch / kScreenInch;
}

double coverZoomForShare(double share)
{
    return share * kScreenInch / kCoverPixelsPerInch;
}

double coverDpi(double zoom)
{
    return kCoverPixelsPerInch * zoom;
}

} // namespace quillory::workspacezoom
