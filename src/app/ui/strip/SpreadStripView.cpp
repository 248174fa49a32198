/*
 * Lays the items out in one row, scrolls it sideways and runs the dragging that reorders it. A
 * press remembers its item, startDrag() sends that item's data off, and the drag events that come
 * back to this view mark the item under the pointer and hand the drop to the model. The mark's row
 * is kept in the delegate, which draws it, and setDropTarget() repaints what changed. Scrolling,
 * resizing and relayout end in itemsMoved(), so that listeners can look up positions again.
 */
#include "ui/strip/SpreadStripView.h"

#include "ui/strip/SpreadItemDelegate.h"
#include "ui/strip/SpreadListModel.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace quillory {

namespace {

// A drag this close to either end scrolls the row.
constexpr int kAutoScrollMargin = 32;
// In pixels, for each drag-move event near an end, as the row scrolls per pixel.
constexpr int kAutoScrollStep = 12;

} // namespace

SpreadStripView::SpreadStripView(QWidget* parent)
    : QListView(parent)
{
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setViewMode(QListView::ListMode);
    // Static movement switches dragging and dropping off in QListView, so the drag settings
    // further down must come after it.
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setSpacing(kSpacing);
    setUniformItemSizes(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Always there, so that the row's height never changes with its length.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDragDropOverwriteMode(true);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_Hover);
}

// Hides the base class's function, which is not virtual. Setting a delegate through a QListView
// pointer would leave delegate_ unset, and itemRect() and the drop mark would go without it.
void SpreadStripView::setItemDelegate(SpreadItemDelegate* delegate)
{
    delegate_ = delegate;
    QListView::setItemDelegate(delegate);
}

QRect SpreadStripView::itemRect(const QModelIndex& index) const
{
    // The layout stretches items to the row's height; the picture keeps its own.
    QRect rect = visualRect(index);
    // An item laid out 120 high with a picture height of 84 gives a rectangle 84 high from the
    // same top; a picture height above 120 leaves it at 120.
    if (delegate_ && rect.isValid())
        rect.setHeight(std::min(rect.height(), delegate_->pictureHeight()));
    return rect;
}

// The base class works out the scroll range first. A maximum of 0 means all items fit, and the
// bar, which stays visible, is then disabled.
void SpreadStripView::updateGeometries()
{
    QListView::updateGeometries();
    horizontalScrollBar()->setEnabled(horizontalScrollBar()->maximum() > 0);
    Q_EMIT itemsMoved();
}

void SpreadStripView::scrollContentsBy(int dx, int dy)
{
    // The signal comes after the base class has scrolled, so listeners calling indexAt() or
    // itemRect() get the new positions.
    QListView::scrollContentsBy(dx, dy);
    Q_EMIT itemsMoved();
}

void SpreadStripView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    Q_EMIT itemsMoved();
}

void SpreadStripView::wheelEvent(QWheelEvent* event)
{
    // A vertical wheel scrolls the row sideways by the same amount.
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    // Pixel deltas, where the device gives them, go before wheel angles. One notch towards the
    // user is an angle of -120, so a bar at 300 goes to 420; setValue() keeps it within its range.
    const int dy = !pixels.isNull() ? pixels.y() : angle.y();
    const int dx = !pixels.isNull() ? pixels.x() : angle.x();
    if (dy != 0 && std::abs(dy) >= std::abs(dx)) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - dy);
        event->accept();
        return;
    }
    QListView::wheelEvent(event);
}

void SpreadStripView::mousePressEvent(QMouseEvent* event)
{
    // Taken before the base class handles the press, which can change the current item. A
    // persistent index follows its item if rows shift before the drag starts and turns invalid if
    // the item is removed.
    pressed_ = indexAt(event->position().toPoint());
    QListView::mousePressEvent(event);
}

void SpreadStripView::startDrag(Qt::DropActions)
{
    const QModelIndex index = pressed_.isValid() ? QModelIndex(pressed_) : currentIndex();
    // A drag that starts on the cover is cancelled.
    if (!index.isValid() || !(model()->flags(index) & Qt::ItemIsDragEnabled))
        return;
    QMimeData* data = model()->mimeData({index});
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QRect rect = itemRect(index);
    const QPixmap picture = viewport()->grab(rect);
    if (!picture.isNull()) {
        // At most 64 pixels high: a picture of 150 is reduced, one of 50 keeps its size.
        drag->setPixmap(picture.scaledToHeight(std::min(picture.height(), 64), Qt::SmoothTransformation));
        drag->setHotSpot(QPoint(drag->pixmap().width() / 2, drag->pixmap().height() / 2));
    }
    // Blocks until the drag ends, with the drag events handled meanwhile. No row is removed here
    // afterwards, as QListView's own version would do after a move; the model gets the drop in
    // dropEvent(). Clearing the target then also covers a cancelled drag.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    setDropTarget(-1);
}

int SpreadStripView::dropTarget() const
{
    return delegate_ ? delegate_->dropTarget() : -1;
}

void SpreadStripView::setDropTarget(int row)
{
    if (!delegate_ || delegate_->dropTarget() == row)
        return;
    // Going from row 2 to 3 repaints just these two items. -1 is skipped, and so is an old row
    // that the model no longer has.
    const int previous = delegate_->dropTarget();
    delegate_->setDropTarget(row);
    for (const int r : {previous, row})
        if (r >= 0 && model() && r < model()->rowCount()) {
            // The mark sits just left of the item.
            viewport()->update(itemRect(model()->index(r, 0)).adjusted(-kSpacing, 0, 0, 0));
        }
}

void SpreadStripView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that started in this strip reorder it.
    if (event->source() != this || SpreadListModel::draggedRow(event->mimeData()) < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void SpreadStripView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    const QPoint pos = event->position().toPoint();
    // In a viewport 600 wide, x below 32 scrolls left and x above 568 scrolls right. This comes
    // before indexAt(), so the target is the item under the pointer after scrolling.
    if (pos.x() < kAutoScrollMargin)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - kAutoScrollStep);
    else if (pos.x() > viewport()->width() - kAutoScrollMargin)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + kAutoScrollStep);

    const QModelIndex index = indexAt(pos);
    // Row and column -1 with a valid index mean a drop onto that item, not between items.
    if (index.isValid() && model()->canDropMimeData(event->mimeData(), Qt::MoveAction, -1, -1, index)) {
        setDropTarget(index.row());
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        setDropTarget(-1);
        event->ignore();
    }
}

void SpreadStripView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropTarget(-1);
    event->accept();
}

void SpreadStripView::dropEvent(QDropEvent* event)
{
    // The mark goes first, while its row number still fits the list that the drop may reorder.
    setDropTarget(-1);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->source() != this || !index.isValid()) {
        event->ignore();
        return;
    }
    model()->dropMimeData(event->mimeData(), Qt::MoveAction, -1, -1, index);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

} // namespace quillory
