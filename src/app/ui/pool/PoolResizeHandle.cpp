/*
 * Turns a left-button drag into proposed panel widths without resizing anything itself. The press
 * records the parent's width and the pointer position; moves and the release compute the width
 * from that same start and emit it, so whoever receives the signals must apply it.
 */
#include "ui/pool/PoolResizeHandle.h"

#include "ui/pool/PoolPreferences.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quillory {

PoolResizeHandle::PoolResizeHandle(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("poolResizeHandle"));
    setAccessibleName(QStringLiteral("Drag to resize the photo pool"));
    setToolTip(QStringLiteral("Drag to resize the photo pool"));
    setCursor(Qt::SizeHorCursor);
    setFixedWidth(kWidth);
    setAttribute(Qt::WA_Hover, true);
}

int PoolResizeHandle::draggedWidth(int startWidth, int dx)
{
    // From 280, a drag of -100 gives 180, which is raised to 200.
    return std::clamp(startWidth + dx, poolprefs::kMinWidth, poolprefs::kMaxWidth);
}

void PoolResizeHandle::setLineColor(const QColor& color)
{
    line_ = color;
    update();
}

void PoolResizeHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !parentWidget())
        return;
    dragging_ = true;
    startWidth_ = parentWidget()->width();
    // Global coordinates are needed because the handle moves with the edge it resizes; a local
    // position would shift under the pointer during the drag.
    startX_ = event->globalPosition().x();
    update();
}

void PoolResizeHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        Q_EMIT widthDragged(draggedWidth(startWidth_, int(event->globalPosition().x() - startX_)));
}

void PoolResizeHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    update();
    Q_EMIT widthReleased(draggedWidth(startWidth_, int(event->globalPosition().x() - startX_)));
}

void PoolResizeHandle::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void PoolResizeHandle::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void PoolResizeHandle::paintEvent(QPaintEvent*)
{
    // A thin line shows the edge can be moved while the pointer is on it.
    if (!hovered_ && !dragging_)
        return;
    QPainter painter(this);
    painter.fillRect(QRect(width() - 2, 0, 2, height()), line_);
}

} // namespace quillory
