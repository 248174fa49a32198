#pragma once
// The photo number badges of proofs: a yellow rounded box with a soft shadow at a frame's
// top-left corner holding the photo's number, sized from the spread's height.

#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>

namespace quillory {

struct BadgeMetrics {
    int fontSize = 12; // F = max(12, round(spread height × 0.022)) pixels
    int paddingX = 0;  // round(F × 0.55)
    int paddingY = 0;  // round(F × 0.3)
    int inset = 0;     // round(F × 0.4), from the frame's corner
    int radius = 0;    // round(F × 0.28)
};

BadgeMetrics badgeMetrics(int spreadHeight);

// Weight 800 at `metrics.fontSize` pixels from "'Segoe UI', system-ui, Arial, sans-serif".
QFont badgeFont(const BadgeMetrics& metrics);

// The badge's box for number `n` at a frame whose top-left corner is `frameTopLeft`.
QRectF badgeBox(int n, QPointF frameTopLeft, const BadgeMetrics& metrics);

void drawNumberBadge(QPainter& painter, int n, QPointF frameTopLeft, int spreadHeight);

} // namespace quillory
