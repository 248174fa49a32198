/*
 * Draws a rounded badge with an icon in its middle, its line widths, corners and icon all growing
 * with `scale`, and supplies the tooltip text.
 */
#include "ui/common/DamagedMark.h"

#include "ui/Icons.h"
#include "ui/Theme.h"

#include <QPainter>

#include <cmath>

namespace quillory::damagedmark {

QString tooltip()
{
    return QStringLiteral("This file is damaged: only part of the picture could be read");
}

void paint(QPainter& painter, const QRectF& mark, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor rim(Qt::white);
    rim.setAlphaF(0.9);
    painter.setPen(QPen(rim, 1.5 * scale));
    painter.setBrush(theme::color(ThemeName::Dark, PaletteRole::Danger));
    // Half the rim's width of 1.5, so the stroke stays inside `mark`.
    const double half = 0.75 * scale;
    painter.drawRoundedRect(mark.adjusted(half, half, -half, -half), 4 * scale, 4 * scale);
    const int icon = int(std::lround(13 * scale));
    const QPixmap pixmap = icons::icon(QStringLiteral("image-off"), Qt::white, icon).pixmap(icon, icon);
    // The whole pixmap is fitted into the icon's square, whatever its resolution in device pixels.
    painter.drawPixmap(QRectF(mark.center().x() - icon / 2.0, mark.center().y() - icon / 2.0, icon, icon), pixmap,
                       QRectF(pixmap.rect()));
    painter.restore();
}

} // namespace quillory::damagedmark
