#pragma once
// The workspace's zoom: how large a spread or the cover sheet is drawn, and the zoom that fits
// it into the visible workspace. A spread at zoom z is 800·z pixels wide (one layout unit per
// pixel at zoom 1); the cover sheet is drawn at 30·z pixels per inch. Both are shown to the
// user as a share of the printed size at 96 pixels per inch, from 10 % to 300 %.

#include "document/Album.h"
#include "document/AlbumSize.h"

#include <QSize>

namespace quillory::workspacezoom {

inline constexpr double kScreenInch = 96;     // pixels per inch of "actual print size"
inline constexpr double kMinPrintShare = 0.1; // 10 %
inline constexpr double kMaxPrintShare = 3;   // 300 %
inline constexpr double kMinFitZoom = 0.05;
inline constexpr double kCoverPixelsPerInch = 30; // at zoom 1

// The largest zoom: 300 % of the printed size.
double maxSpreadZoom(PageInches page);
double maxCoverZoom();

// The zoom that fits a spread into a workspace of `workspace` pixels, leaving room for the
// zoom bar and the controls below the spread; at least 0.05, rounded to two decimals.
double spreadFitZoom(QSize workspace, PageInches page);
// The zoom that fits the cover sheet of `sheetWidth` × `sheetHeight` inches.
double coverFitZoom(QSize workspace, double sheetWidth, double sheetHeight);

// Pixels per inch of a spread drawn at zoom z, for the output code's canvas sizes (so a
// spread at zoom z is spreadPixelSize(settings, spreadDpi(z, page)) large).
double spreadDpi(double zoom, PageInches page);

// The zoom as a share of the printed size (1 = 100 %), and back.
double spreadPrintShare(double zoom, PageInches page);
double spreadZoomForShare(double share, PageInches page);
double coverPrintShare(double zoom);
double coverZoomForShare(double share);
double coverDpi(double zoom);

} // namespace quillory::workspacezoom
