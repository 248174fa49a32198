/*
 * Draws the editing marks over a spread and works out which areas they touch. The painting
 * functions restore the painter's state, so they can be called in any order. Painting and hit
 * testing share handleRects, and the region functions mirror the painted geometry, so a change to
 * a stroke or handle must be carried over to them.
 */
#include "ui/spread/EditorOverlay.h"

#include <QPainter>

#include <cmath>

namespace quillory::editoroverlay {

namespace {

// Room for antialiased edges around what is drawn.
constexpr int kBleed = 2;

// Grows the area by the margin and rounds it outwards to whole pixels, so no edge of a mark is
// left behind on repaint.
QRect aligned(const QRectF& rect)
{
    return rect.adjusted(-kBleed, -kBleed, kBleed, kBleed).toAlignedRect();
}

} // namespace

std::array<QRectF, 8> handleRects(const QRectF& rect)
{
    const double l = rect.left(), r = rect.right(), t = rect.top(), b = rect.bottom();
    const double cx = rect.center().x(), cy = rect.center().y();
    // Clockwise from the top left: even indices are corners, odd ones edge middles. handleAt uses
    // the same index into kResizeHandles, so both orders must agree.
    const QPointF centres[8] = {{l, t}, {cx, t}, {r, t}, {r, cy}, {r, b}, {cx, b}, {l, b}, {l, cy}};
    std::array<QRectF, 8> rects;
    for (int i = 0; i < 8; ++i)
        rects[std::size_t(i)] =
            QRectF(centres[i].x() - kHandleSize / 2, centres[i].y() - kHandleSize / 2, kHandleSize, kHandleSize);
    return rects;
}

std::optional<ResizeHandle> handleAt(const QRectF& rect, QPointF pos)
{
    const auto rects = handleRects(rect);
    // Corners first: on a small frame they overlap the edge handles.
    for (const int i : {0, 2, 4, 6, 1, 3, 5, 7})
        if (rects[std::size_t(i)].contains(pos))
            return kResizeHandles[i];
    return std::nullopt;
}

void paintOutline(QPainter& painter, const QRectF& rect, const QColor& colour, double width)
{
    painter.save();
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    // A stroke is centred on its path; moving the path in by half the width keeps it inside the
    // frame, by 1.5 for a width of 3.
    painter.drawRect(rect.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    painter.restore();
}

void paintHandles(QPainter& painter, const QRectF& rect, const Colours& colours)
{
    painter.save();
    painter.setPen(QPen(colours.accent, 1.5));
    painter.setBrush(colours.handleFill);
    for (const QRectF& handle : handleRects(rect))
        painter.drawRoundedRect(handle.adjusted(0.75, 0.75, -0.75, -0.75), 2, 2);
    painter.restore();
}

void paintGroupBox(QPainter& painter, const QRectF& rect, const Colours& colours)
{
    painter.save();
    QPen dashed(colours.accent, 1.5);
    // Dash lengths count in pen widths: at 1.5 these are dashes of 6 and gaps of 4.5.
    dashed.setDashPattern({4, 3});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
    painter.restore();
    paintHandles(painter, rect, colours);
}

void paintGuides(QPainter& painter, const GuideLines& guides, const QRectF& spread, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, kGuideWidth));
    if (guides.x) {
        // Whole coordinates without antialiasing keep the line sharp; guideRegion rounds the same
        // way.
        const double x = std::round(*guides.x);
        painter.drawLine(QPointF(x, spread.top()), QPointF(x, spread.bottom()));
    }
    if (guides.y) {
        const double y = std::round(*guides.y);
        painter.drawLine(QPointF(spread.left(), y), QPointF(spread.right(), y));
    }
    painter.restore();
}

void paintSelectionBox(QPainter& painter, const QRectF& box, const Colours& colours)
{
    painter.save();
    painter.setPen(QPen(colours.accent, 1));
    painter.setBrush(colours.boxFill);
    painter.drawRect(box);
    painter.restore();
}

void paintDropHighlight(QPainter& painter, const QRectF& rect, const Colours& colours)
{
    painter.save();
    painter.fillRect(rect, colours.boxFill);
    painter.restore();
    paintOutline(painter, rect, colours.accent, 3);
}

// Covers the border marks of a frame, with its handles if asked. Handles reach half their size
// past the edge, plus 1 for safety; without them 3 on either side covers the widest outline drawn
// here.
QRegion decorationRegion(const QRectF& rect, bool handles)
{
    const double reach = handles ? kHandleSize / 2 + 1 : 3;
    const QRectF outer = rect.adjusted(-reach, -reach, reach, reach);
    const double inner = handles ? kHandleSize / 2 + 1 : 3;
    // The four edge strips: the inside of a large frame need not repaint.
    QRegion region;
    // For a frame at 0, 0 that is 100 wide, without handles, the top strip runs from -3 to 103
    // across and -3 to 3 down, before aligned adds its 2 on each side.
    region += aligned(QRectF(outer.left(), outer.top(), outer.width(), reach + inner));
    region += aligned(QRectF(outer.left(), rect.bottom() - inner, outer.width(), reach + inner));
    region += aligned(QRectF(outer.left(), outer.top(), reach + inner, outer.height()));
    region += aligned(QRectF(rect.right() - inner, outer.top(), reach + inner, outer.height()));
    return region;
}

// A guide at 10.4 is drawn at 10, so its strip runs from 9 to 11 and grows to 7 to 13. Without
// guides the region is empty.
QRegion guideRegion(const GuideLines& guides, const QRectF& spread)
{
    QRegion region;
    if (guides.x)
        region += aligned(QRectF(std::round(*guides.x) - 1, spread.top(), 2, spread.height()));
    if (guides.y)
        region += aligned(QRectF(spread.left(), std::round(*guides.y) - 1, spread.width(), 2));
    return region;
}

} // namespace quillory::editoroverlay
