/*
 * Draws the guides over a sheet that is already painted, in the order bleed, trim line, safe
 * zones. The trim line belongs to the bleed step, so a sheet without bleed gets neither. The
 * painter's state is saved and restored around the work.
 */
#include "ui/common/PrintGuides.h"

#include "ui/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

// Guides are drawn on whole pixels, so the lines stay crisp at every zoom.
QRectF onPixels(const QRectF& rect)
{
    // A rectangle at 10.3 and 100.4 wide becomes 10.5 and 99 wide: a one-pixel line then falls on
    // pixels 10 and 109, inside the 100 pixels covered.
    return QRectF(std::round(rect.left()) + 0.5, std::round(rect.top()) + 0.5, std::round(rect.width()) - 1,
                  std::round(rect.height()) - 1);
}

} // namespace

void paintPrintGuides(QPainter& painter, const PrintGuideSheet& sheet, ThemeName theme, double ratio)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A ratio of 1.25 gives one pixel, 1.5 gives two.
    const double line = std::max(1.0, std::round(ratio));
    if (sheet.bleed > 0) {
        QPainterPath band;
        band.addRect(sheet.trim.adjusted(-sheet.bleed, -sheet.bleed, sheet.bleed, sheet.bleed));
        band.addRect(sheet.trim);
        // Points inside the trim lie in both rectangles, so this rule leaves them unfilled and
        // only the band outside is dimmed.
        band.setFillRule(Qt::OddEvenFill);
        QColor dim = theme::color(theme, PaletteRole::BgPrimary);
        dim.setAlphaF(0.6);
        painter.fillPath(band, dim);
        painter.setPen(QPen(theme::color(theme, PaletteRole::TextSecondary), line));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(onPixels(sheet.trim));
    }
    if (sheet.safeZone > 0) {
        QPen dotted(theme::color(theme, PaletteRole::Accent), line);
        dotted.setDashPattern({2, 3});
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        for (const QRectF& page : sheet.pages) {
            const QRectF safe = page.adjusted(sheet.safeZone, sheet.safeZone, -sheet.safeZone, -sheet.safeZone);
            // A page no larger than twice the safe zone has no room left for a line.
            if (safe.width() > 0 && safe.height() > 0)
                painter.drawRect(onPixels(safe));
        }
    }
    painter.restore();
}

} // namespace quillory
