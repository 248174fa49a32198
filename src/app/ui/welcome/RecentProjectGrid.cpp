/*
 * Lays out the cards in equal columns and turns mouse and keyboard input into open and remove
 * requests that carry a model row. The delegate supplies the card and button rectangles, so hit
 * testing matches what is painted. Hover is tracked here and copied to the delegate, and the
 * affected cells are then repainted. The grid changes no projects itself; whoever receives the
 * signals acts on them.
 */
#include "ui/welcome/RecentProjectGrid.h"

#include "ui/welcome/RecentProjectCard.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace quillory {

RecentProjectGrid::RecentProjectGrid(QWidget* parent)
    : QListView(parent)
    , card_(new RecentProjectCard(this))
{
    setItemDelegate(card_);
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    // Holds because the delegate's size hint ignores the index; a size that varied by card would
    // break the layout.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(24);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, move events arrive only while a button is held, and hovering would not be
    // noticed.
    setMouseTracking(true);
    setSpacing(0);
}

void RecentProjectGrid::setTheme(ThemeName theme)
{
    card_->setTheme(theme);
    viewport()->update();
}

QRect RecentProjectGrid::removeButtonRect(int row) const
{
    return card_->removeRect(visualRect(model()->index(row, 0)));
}

void RecentProjectGrid::resizeEvent(QResizeEvent* event)
{
    // Runs before the base class so that its layout already uses the new card size.
    fitCardsToWidth();
    QListView::resizeEvent(event);
}

// As many columns as fit at the smallest card width, then the cards widened to fill the row.
void RecentProjectGrid::fitCardsToWidth()
{
    const int available = viewport()->width() - 12; // room for the view's own wrapping margin
    const int cell = RecentProjectCard::kMinWidthPx + RecentProjectCard::kCellGapPx;
    const int columns = std::max(1, available / cell);
    // For a viewport of 1000, 988 is available, 988 / 224 gives 4 columns, and 988 / 4 - 16 makes
    // each card 231 wide. Below one cell's width the result stays one column at the minimum width.
    const int width = std::max(RecentProjectCard::kMinWidthPx, available / columns - RecentProjectCard::kCellGapPx);
    // Stopping at an unchanged width matters because both resize paths call this, and a new layout
    // can itself show or hide the scroll bar and resize the viewport again.
    if (width == card_->cardWidth())
        return;
    card_->setCardWidth(width);
    setGridSize(card_->cardSize() + QSize(RecentProjectCard::kCellGapPx, RecentProjectCard::kCellGapPx));
    scheduleDelayedItemsLayout();
}

void RecentProjectGrid::updateHover(const QPoint& position)
{
    const QModelIndex index = indexAt(position);
    int row = -1;
    bool onRemove = false;
    // The cell is larger than its card, so a pointer in the gap between cards counts as being on
    // no card.
    if (index.isValid() && card_->cardRect(visualRect(index)).contains(position)) {
        row = index.row();
        onRemove = removeButtonRect(row).contains(position);
    }
    setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (row == hoverRow_ && onRemove == hoverRemove_)
        return;
    const int previous = hoverRow_;
    hoverRow_ = row;
    hoverRemove_ = onRemove;
    card_->setHover(row, onRemove);
    // Repaints the card left and the card entered. The bounds check covers the -1 for no card and
    // an old row that the model no longer has.
    for (int r : {previous, row})
        if (r >= 0 && r < model()->rowCount())
            viewport()->update(visualRect(model()->index(r, 0)));
}

void RecentProjectGrid::mouseMoveEvent(QMouseEvent* event)
{
    updateHover(event->position().toPoint());
    QListView::mouseMoveEvent(event);
}

void RecentProjectGrid::leaveEvent(QEvent* event)
{
    // A point outside the viewport takes the no-card path, which clears the highlight and restores
    // the arrow cursor.
    updateHover(QPoint(-1, -1));
    QListView::leaveEvent(event);
}

void RecentProjectGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Remembers where a left press began; a click counts only when the release falls on the same
    // row, so dragging to another card does nothing.
    pressedRow_ = index.isValid() && event->button() == Qt::LeftButton ? index.row() : -1;
    QListView::mousePressEvent(event);
}

void RecentProjectGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    const QPoint position = event->position().toPoint();
    const QModelIndex index = indexAt(position);
    // Copied and cleared before the early returns and the signals, so no press carries over into a
    // later release.
    const int pressed = pressedRow_;
    pressedRow_ = -1;
    if (event->button() != Qt::LeftButton || !index.isValid() || index.row() != pressed)
        return;
    if (!card_->cardRect(visualRect(index)).contains(position))
        return;
    if (removeButtonRect(index.row()).contains(position))
        Q_EMIT removeRequested(index.row());
    else
        Q_EMIT openRequested(index.row());
}

void RecentProjectGrid::keyPressEvent(QKeyEvent* event)
{
    // The current index is separate from the selection, so the keys work although selection is
    // switched off. Handled keys return without reaching the base class, while arrows and other
    // keys go on to it.
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            Q_EMIT openRequested(current.row());
            return;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            Q_EMIT removeRequested(current.row());
            return;
        default:
            break;
        }
    }
    QListView::keyPressEvent(event);
}

bool RecentProjectGrid::viewportEvent(QEvent* event)
{
    // The viewport also changes width when the scroll bar comes or goes.
    if (event->type() == QEvent::Resize)
        fitCardsToWidth();
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        // Elsewhere on a card the event falls through to the base class, which shows the model's
        // tooltip text.
        if (index.isValid() && removeButtonRect(index.row()).contains(help->pos())) {
            QToolTip::showText(help->globalPos(), QStringLiteral("Remove from recents"), viewport(),
                               removeButtonRect(index.row()));
            return true;
        }
    }
    return QListView::viewportEvent(event);
}

} // namespace quillory
