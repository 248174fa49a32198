#pragma once
// The warning mark of a frame whose photo would print below 200 pixels per inch at the
// album's size. The photo's pixel size counts as known only when the picture on screen is a
// display copy smaller than a display copy's limit: copies are only ever scaled down, so such
// a copy is the original's size. Nothing is read from disk for it.

#include "output/PhotoPainter.h"
#include "session/ThemeName.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace quillory::printmark {

inline constexpr double kSizePx = 20; // logical pixels
inline constexpr double kInsetPx = 6; // from the frame's top-right corner
inline constexpr double kGapPx = 4;   // between marks side by side

// Source pixels per printed inch of a photo drawn as `placement` on a canvas of `canvasDpi`
// pixels per inch, when `display` (a display copy, not a thumbnail) tells the original's width.
std::optional<double> knownPrintDpi(const QImage& display, const PhotoPlacement& placement, double canvasDpi);
bool isLow(double dpi);

// The square of a mark in a frame's rectangle; `scale` is device pixels per logical pixel.
// Marks line up from the frame's top-right corner leftwards: `slot` 0 is the corner's, 1 the
// next (the resolution mark moves there when the frame shows the damaged mark too).
QRectF markRect(const QRectF& frame, double scale, int slot = 0);
void paint(QPainter& painter, const QRectF& mark, ThemeName theme, double scale);
QString tooltip(double dpi);

} // namespace quillory::printmark
