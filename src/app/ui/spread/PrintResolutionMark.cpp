/*
 * Works out how densely a frame's photo would print and draws a warning for a low value. When the
 * density cannot be known there is no value at all, which the canvas treats as no mark. One
 * rectangle helper serves painting at the device scale and hit testing at scale 1, so mark and
 * tooltip stay aligned.
 */
#include "ui/spread/PrintResolutionMark.h"

#include "output/LowResolutionPhotos.h"
#include "output/SpreadPlacements.h"
#include "session/InProcessRenditions.h"
#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quillory::printmark {

std::optional<double> knownPrintDpi(const QImage& display, const PhotoPlacement& placement, double canvasDpi)
{
    // The negated comparisons turn away NaN as well as zero and negative values.
    if (display.isNull() || std::max(display.width(), display.height()) >= kDisplayMax || !(placement.size.width() > 0)
        || !(canvasDpi > 0))
        return std::nullopt;
    return effectiveDpi(display.width(), placement, canvasDpi);
}

bool isLow(double dpi)
{
    return dpi < kLowResolutionDpi;
}

QRectF markRect(const QRectF& frame, double scale, int slot)
{
    const double size = kSizePx * scale;
    const double inset = kInsetPx * scale;
    // At scale 1 in a frame whose right edge is 400, slot 0 starts at 374 and slot 1 at 350.
    const double step = (kSizePx + kGapPx) * scale;
    return QRectF(frame.right() - inset - size - slot * step, frame.top() + inset, size, size);
}

void paint(QPainter& painter, const QRectF& mark, ThemeName theme, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(theme, PaletteRole::BgSecondary));
    painter.drawRoundedRect(mark, 4 * scale, 4 * scale);
    const int icon = int(std::lround(14 * scale));
    const QPixmap pixmap =
        icons::icon(QStringLiteral("triangle-alert"), theme::color(theme, PaletteRole::Danger), icon).pixmap(icon, icon);
    painter.drawPixmap(QRectF(mark.center().x() - icon / 2.0, mark.center().y() - icon / 2.0, icon, icon), pixmap,
                       QRectF(pixmap.rect()));
    painter.restore();
}

QString tooltip(double dpi)
{
    // Rounded down, so that 199.6 reads as 199 and not as the recommended limit itself.
    return QStringLiteral("Low resolution: prints at %1 dpi (at least %2 dpi recommended)")
        .arg(int(std::floor(dpi)))
        .arg(int(kLowResolutionDpi));
}

} // namespace quillory::printmark
