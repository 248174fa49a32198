#pragma once
// What the spread editor draws over the frames: selection outlines, the eight resize handles
// of a single frame or of the group box, the snap guides of a gesture, the box selection and
// the highlight of the frame a drag hovers over. Widget coordinates throughout.

#include "layout/FrameResize.h"
#include "ui/spread/FrameGestures.h"

#include <QColor>
#include <QRectF>
#include <QRegion>

#include <array>
#include <optional>

class QPainter;

namespace quillory::editoroverlay {

inline constexpr double kHandleSize = 12;
inline constexpr double kOutlineWidth = 2;
inline constexpr double kGuideWidth = 1;

// The eight handle squares around `rect`, in kResizeHandles order.
std::array<QRectF, 8> handleRects(const QRectF& rect);
std::optional<ResizeHandle> handleAt(const QRectF& rect, QPointF pos);

struct Colours {
    QColor accent;
    QColor handleFill;
    QColor boxFill;
};

void paintOutline(QPainter& painter, const QRectF& rect, const QColor& colour, double width = kOutlineWidth);
void paintHandles(QPainter& painter, const QRectF& rect, const Colours& colours);
void paintGroupBox(QPainter& painter, const QRectF& rect, const Colours& colours);
void paintGuides(QPainter& painter, const GuideLines& guides, const QRectF& spread, const QColor& colour);
void paintSelectionBox(QPainter& painter, const QRectF& box, const Colours& colours);
void paintDropHighlight(QPainter& painter, const QRectF& rect, const Colours& colours);

// What the outline and the handles of `rect` cover, for repainting them alone.
QRegion decorationRegion(const QRectF& rect, bool handles);
QRegion guideRegion(const GuideLines& guides, const QRectF& spread);

} // namespace quillory::editoroverlay
