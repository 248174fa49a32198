/*
 * Draws a photo's number in a rounded box near the corner of its frame. The spread's height gives
 * the font size, the font size gives the other measures, and the text's width then fixes the box,
 * so badges keep their proportions at any export resolution above the minimum size.
 */
#include "output/NumberBadge.h"

#include "output/ShapeShadow.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
int roundHalfUp(double value)
{
    return int(std::floor(value + 0.5));
}

const QColor kBadgeFill(0xf5, 0xc5, 0x18);
const QColor kBadgeText(0x1a, 0x1a, 0x1a);
const QColor kBadgeShadow(0, 0, 0, 102); // rgba(0,0,0,0.4)

} // namespace

BadgeMetrics badgeMetrics(int spreadHeight)
{
    BadgeMetrics m;
    // A height of 2400 gives 52.8, so 53, and from it paddings of 29 and 16, an inset of 21 and a
    // radius of 15. At 500 the product is 11 and the minimum of 12 applies.
    m.fontSize = std::max(12, roundHalfUp(spreadHeight * 0.022));
    m.paddingX = roundHalfUp(m.fontSize * 0.55);
    m.paddingY = roundHalfUp(m.fontSize * 0.3);
    m.inset = roundHalfUp(m.fontSize * 0.4);
    m.radius = roundHalfUp(m.fontSize * 0.28);
    return m;
}

QFont badgeFont(const BadgeMetrics& metrics)
{
    QFont font;
    font.setFamilies(
        {QStringLiteral("Segoe UI"), QStringLiteral("system-ui"), QStringLiteral("Arial"), QStringLiteral("sans-serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::ExtraBold);
    font.setPixelSize(metrics.fontSize);
    return font;
}

QRectF badgeBox(int n, QPointF frameTopLeft, const BadgeMetrics& metrics)
{
    const QFontMetricsF fontMetrics(badgeFont(metrics));
    const double textWidth = fontMetrics.horizontalAdvance(QString::number(n));
    return QRectF(frameTopLeft.x() + metrics.inset, frameTopLeft.y() + metrics.inset, textWidth + 2 * metrics.paddingX,
                  metrics.fontSize + 2 * metrics.paddingY);
}

void drawNumberBadge(QPainter& painter, int n, QPointF frameTopLeft, int spreadHeight)
{
    const BadgeMetrics metrics = badgeMetrics(spreadHeight);
    const QRectF box = badgeBox(n, frameTopLeft, metrics);
    QPainterPath shape;
    shape.addRoundedRect(box, metrics.radius, metrics.radius);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The shadow goes down first so that the fill covers the part of it under the badge.
    drawShapeShadow(painter, shape, kBadgeShadow, metrics.fontSize * 0.2, QPointF(0, metrics.fontSize * 0.06));
    painter.fillPath(shape, kBadgeFill);

    // Set from the top of the text: the baseline lies one ascent below the box's padding.
    const QFont font = badgeFont(metrics);
    painter.setFont(font);
    painter.setPen(kBadgeText);
    const QFontMetricsF fontMetrics(font);
    painter.drawText(QPointF(box.x() + metrics.paddingX, box.y() + metrics.paddingY + fontMetrics.ascent()), QString::number(n));
    painter.restore();
}

} // namespace quillory
