/*
 * Places the pool's cards in columns, paints them and turns pointer and key input into signals
 * that carry a row number. relayout() computes a rectangle per row in content coordinates plus the
 * rows of each column; hit testing, painting, scrolling and paging read these and apply the scroll
 * offset to convert to or from viewport coordinates. The rows of a column are in y order, which
 * lets the lookups use binary searches. A press, the moves after it and the release share the
 * pressed row and the dragging flag to tell a click from a drag.
 */
#include "ui/pool/PoolMasonryView.h"

#include "ui/pool/PoolCardDelegate.h"
#include "ui/pool/PoolPhotoModel.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

// The cards line up with the panel's other controls; a little room above and below.
constexpr int kPadding = 0;
constexpr int kVerticalPadding = 4;
constexpr int kMinCardHeight = 8;
constexpr int kScrollStep = 24;

} // namespace

PoolMasonryView::PoolMasonryView(QWidget* parent)
    : QAbstractItemView(parent)
{
    setObjectName(QStringLiteral("poolThumbnails"));
    setAccessibleName(QStringLiteral("Photos"));
    setSelectionMode(NoSelection);
    setDragEnabled(true);
    setDragDropMode(DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerPixel);
    // Without tracking, moves with no button held would not arrive and mouseMoveEvent() could not
    // follow the hovered card.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_Hover, true);
}

// Data changes need no connection here, since the base class routes them to the dataChanged()
// override. The closing relayout() covers rows already in the model, for which no insert signal
// will come.
void PoolMasonryView::setPoolModel(PoolPhotoModel* model)
{
    model_ = model;
    setModel(model);
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, [this] { relayout(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { relayout(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { relayout(); });
    relayout();
}

// The range 1 to 4 keeps relayout() from dividing by zero: a request for 0 gives 1, one for 7
// gives 4.
void PoolMasonryView::setColumns(int columns)
{
    columns = std::clamp(columns, 1, 4);
    if (columns == columns_)
        return;
    columns_ = columns;
    relayout();
}

void PoolMasonryView::setDragLabelColors(const QColor& background, const QColor& text)
{
    dragLabelBackground_ = background;
    dragLabelText_ = text;
}

// Rebuilds the rectangles, the column lists and the content height from scratch. With a width of
// 208 and 2 columns a card is (208 - 8) / 2 = 100 wide. Rows 0 and 2 with aspect ratio 1 go to
// column 0 at y 4 and 4 + 100 + 8 = 112, while row 1 with ratio 2 is 50 high and starts column 1
// at y 4.
void PoolMasonryView::relayout()
{
    const int count = model_ ? model_->rowCount() : 0;
    const int width = viewport()->width();
    laidOutWidth_ = width;
    const int cardWidth = std::max(16, (width - 2 * kPadding - (columns_ - 1) * kGap) / columns_);
    std::vector<int> columnBottom(std::size_t(columns_), kVerticalPadding);
    rects_.assign(std::size_t(count), QRect());
    columnRows_.assign(std::size_t(columns_), {});
    for (int row = 0; row < count; ++row) {
        const int column = columnOf(row);
        const int height = std::max(kMinCardHeight, int(std::lround(cardWidth / model_->aspectRatio(row))));
        const int x = kPadding + column * (cardWidth + kGap);
        int& y = columnBottom[std::size_t(column)];
        rects_[std::size_t(row)] = QRect(x, y, cardWidth, height);
        columnRows_[std::size_t(column)].push_back(row);
        y += height + kGap;
    }
    // Each column bottom includes the gap after its last card, so that gap is taken off again: a
    // tallest column at 220 gives 220 - 8 + 4 = 216.
    contentHeight_ = count ? *std::max_element(columnBottom.begin(), columnBottom.end()) - kGap + kVerticalPadding : 0;
    if (hoveredRow_ >= count)
        hoveredRow_ = -1;
    // A changed scroll range can show or hide the scroll bar and so change the viewport's width,
    // which comes back through resizeEvent() as another layout.
    updateGeometries();
    viewport()->update();
}

// The range ends where the content's bottom meets the viewport's: 216 of content in a viewport of
// 100 scrolls from 0 to 116.
void PoolMasonryView::updateGeometries()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, contentHeight_ - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(kScrollStep);
    QAbstractItemView::updateGeometries();
}

int PoolMasonryView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

QRect PoolMasonryView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= int(rects_.size()))
        return {};
    return rects_[std::size_t(index.row())].translated(0, -verticalOffset());
}

// The result runs column by column and is not sorted: with 2 columns it can be 0, 2, 4, 1, 3.
QList<int> PoolMasonryView::visibleRows() const
{
    QList<int> rows;
    const int top = verticalOffset();
    const int bottom = top + viewport()->height();
    for (const std::vector<int>& column : columnRows_) {
        // Cards of a column are in y order: find the first reaching the viewport.
        auto first =
            std::partition_point(column.begin(), column.end(), [&](int row) { return rects_[std::size_t(row)].bottom() < top; });
        for (auto it = first; it != column.end() && rects_[std::size_t(*it)].top() < bottom; ++it)
            rows.append(*it);
    }
    return rows;
}

// All cards share one width, so the column follows from x alone and a binary search over that
// column finds the card. With cards 100 wide, x 104 gives column 0 but lies in the gap, so the
// final contains() test turns it into -1; x 108 is the first pixel of column 1.
int PoolMasonryView::rowAt(const QPoint& contentPoint) const
{
    if (columnRows_.empty() || rects_.empty())
        return -1;
    const int cardWidth = rects_.front().width();
    const int column = (contentPoint.x() - kPadding) / (cardWidth + kGap);
    // The test on x itself is needed because integer division rounds toward zero: x -5 would
    // otherwise count as column 0.
    if (contentPoint.x() < kPadding || column < 0 || column >= columns_)
        return -1;
    const std::vector<int>& rows = columnRows_[std::size_t(column)];
    auto it = std::partition_point(rows.begin(), rows.end(),
                                   [&](int row) { return rects_[std::size_t(row)].bottom() < contentPoint.y(); });
    if (it != rows.end() && rects_[std::size_t(*it)].contains(contentPoint))
        return *it;
    return -1;
}

QModelIndex PoolMasonryView::indexAt(const QPoint& point) const
{
    const int row = rowAt(point + QPoint(0, verticalOffset()));
    return row >= 0 && model_ ? model_->index(row) : QModelIndex();
}

void PoolMasonryView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.row() >= int(rects_.size()))
        return;
    const QRect card = rects_[std::size_t(index.row())];
    QScrollBar* bar = verticalScrollBar();
    const int height = viewport()->height();
    if (hint == PositionAtTop || (hint == EnsureVisible && card.top() < bar->value()))
        bar->setValue(card.top() - kVerticalPadding);
    else if (hint == PositionAtBottom || (hint == EnsureVisible && card.bottom() > bar->value() + height))
        bar->setValue(card.bottom() + kVerticalPadding - height);
    else if (hint == PositionAtCenter)
        bar->setValue(card.center().y() - height / 2);
}

// Without a current card any action lands on row 0. Up and down move by the column count, which
// keeps the column: with 2 columns row 5 goes to 3 or 7, and stays at 5 when the target would lie
// outside the model.
QModelIndex PoolMasonryView::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int count = model_ ? model_->rowCount() : 0;
    if (count == 0)
        return {};
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    if (current < 0)
        return model_->index(0);
    int row = current;
    switch (action) {
    case MoveLeft:
    case MovePrevious:
        row = std::max(0, current - 1);
        break;
    case MoveRight:
    case MoveNext:
        row = std::min(count - 1, current + 1);
        break;
    case MoveUp:
        row = current - columns_ >= 0 ? current - columns_ : current;
        break;
    case MoveDown:
        row = current + columns_ < count ? current + columns_ : current;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    case MovePageUp:
    case MovePageDown: {
        // The card of the same column a viewport's height away.
        const QRect card = rects_[std::size_t(current)];
        // The target may lie above or below the content. A negative one makes the search stop at
        // the column's first card, and one past the end falls back to the last; the column is not
        // empty because it holds the current row.
        const int target = card.center().y() + (action == MovePageUp ? -1 : 1) * viewport()->height();
        const std::vector<int>& rows = columnRows_[std::size_t(columnOf(current))];
        auto it = std::partition_point(rows.begin(), rows.end(), [&](int r) { return rects_[std::size_t(r)].bottom() < target; });
        row = it == rows.end() ? rows.back() : *it;
        break;
    }
    }
    return model_->index(row);
}

// An empty role list means, by Qt's convention, that anything may have changed, so it is treated
// like a new aspect ratio. Otherwise cards outside the viewport are skipped.
void PoolMasonryView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // A replaced photo may have another aspect ratio; everything else repaints its own cards.
    if (roles.isEmpty() || roles.contains(PoolPhotoModel::AspectRatioRole)) {
        relayout();
        return;
    }
    const int top = verticalOffset();
    const QRect visible(0, top, viewport()->width(), viewport()->height());
    for (int row = topLeft.row(); row <= bottomRight.row() && row < int(rects_.size()); ++row)
        if (rects_[std::size_t(row)].intersects(visible))
            viewport()->update(rects_[std::size_t(row)].translated(0, -top));
}

void PoolMasonryView::updateRow(int row)
{
    if (row >= 0 && row < int(rects_.size()))
        viewport()->update(rects_[std::size_t(row)].translated(0, -verticalOffset()));
}

void PoolMasonryView::paintEvent(QPaintEvent* event)
{
    if (!model_ || !itemDelegate())
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int top = verticalOffset();
    const QRect dirty = event->rect().translated(0, top);
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    const bool focused = hasFocus();
    for (const std::vector<int>& column : columnRows_) {
        auto first = std::partition_point(column.begin(), column.end(),
                                          [&](int row) { return rects_[std::size_t(row)].bottom() < dirty.top(); });
        for (auto it = first; it != column.end() && rects_[std::size_t(*it)].top() <= dirty.bottom(); ++it) {
            const QRect card = rects_[std::size_t(*it)];
            if (!card.intersects(dirty))
                continue;
            option.rect = card.translated(0, -top);
            option.state = QStyle::State_Enabled;
            if (*it == hoveredRow_)
                option.state |= QStyle::State_MouseOver;
            if (focused && *it == current)
                option.state |= QStyle::State_HasFocus;
            itemDelegate()->paint(&painter, option, model_->index(*it));
        }
    }
}

// Card sizes depend on the width alone, so a change of height only needs a new scroll range.
void PoolMasonryView::resizeEvent(QResizeEvent* event)
{
    QAbstractItemView::resizeEvent(event);
    if (viewport()->width() != laidOutWidth_)
        relayout();
    else
        updateGeometries();
}

void PoolMasonryView::setHoveredRow(int row)
{
    if (row == hoveredRow_)
        return;
    const int previous = hoveredRow_;
    hoveredRow_ = row;
    updateRow(previous);
    updateRow(row);
}

void PoolMasonryView::leaveEvent(QEvent* event)
{
    setHoveredRow(-1);
    QAbstractItemView::leaveEvent(event);
}

bool PoolMasonryView::viewportEvent(QEvent* event)
{
    // Moving onto the scroll bar leaves the viewport but not the view, so leaveEvent() would not
    // catch it.
    if (event->type() == QEvent::HoverLeave)
        setHoveredRow(-1);
    return QAbstractItemView::viewportEvent(event);
}

// Only records the press; the click is emitted on release, so that a move in between can still
// become a drag. The card is made current because startDrag() takes its photo from the current
// index.
void PoolMasonryView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    pressedRow_ = -1;
    dragging_ = false;
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    pressedRow_ = index.row();
    pressPoint_ = event->position().toPoint();
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

void PoolMasonryView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const QModelIndex under = indexAt(point);
    setHoveredRow(under.isValid() ? under.row() : -1);
    // A drag begins once the horizontal and vertical distances from the press add up to the
    // platform's threshold: if that is 10, 6 across and 4 down is enough.
    if (pressedRow_ >= 0 && !dragging_ && (event->buttons() & Qt::LeftButton)
        && (point - pressPoint_).manhattanLength() >= QApplication::startDragDistance()) {
        // Set before startDrag(), because that call runs until the drag is over and a further move
        // must not start a second one. It stays set until the next press, so a release after the
        // drag is not taken for a click.
        dragging_ = true;
        startDrag(Qt::CopyAction);
        pressedRow_ = -1;
    }
}

void PoolMasonryView::mouseReleaseEvent(QMouseEvent* event)
{
    const int row = pressedRow_;
    pressedRow_ = -1;
    if (dragging_ || row < 0 || event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid() || index.row() != row)
        return;
    if (PoolCardDelegate::removeButtonRect(visualRect(index)).contains(event->position().toPoint()))
        Q_EMIT removeClicked(row);
    else
        Q_EMIT cardClicked(row);
}

// Qt sends this in place of the second press, so pressedRow_ stays -1 and the second release emits
// nothing. A double click on a card thus gives one cardClicked followed by one quickLookRequested,
// and on the remove button one removeClicked.
void PoolMasonryView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()
        && !PoolCardDelegate::removeButtonRect(visualRect(index)).contains(event->position().toPoint()))
        Q_EMIT quickLookRequested(index.row());
}

void PoolMasonryView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current.isValid())
            Q_EMIT cardClicked(current.row());
        return;
    case Qt::Key_Space:
        if (current.isValid())
            Q_EMIT quickLookRequested(current.row());
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        Q_EMIT deleteSelectedRequested();
        return;
    default:
        break;
    }
    QAbstractItemView::keyPressEvent(event);
    // The focus mark has moved, so both cards repaint; an invalid index has row -1, which
    // updateRow() ignores.
    if (currentIndex() != current) {
        updateRow(current.row());
        updateRow(currentIndex().row());
    }
}

// A selected card in a selection of two or more gives the text label; otherwise the card itself is
// painted, without hover or focus. startDrag() calls this before it emits dragStarted, so the
// selection seen here is the one from before the drag.
QPixmap PoolMasonryView::dragPicture(int row, QPoint& hotSpot) const
{
    const int selectedCount = int(model_->selectedCount());
    if (model_->isSelected(row) && selectedCount >= 2) {
        // Several selected photos travel as one label.
        const QString text = QStringLiteral("%1 photos").arg(selectedCount);
        QFont font = this->font();
        font.setBold(true);
        const QFontMetrics metrics(font);
        const QSize size(metrics.horizontalAdvance(text) + 24, metrics.height() + 12);
        const qreal ratio = devicePixelRatioF();
        // Sized in device pixels while drawing stays in logical ones: at a ratio of 2 a label of
        // 100 by 30 gets 200 by 60 pixels.
        QPixmap label(size * ratio);
        label.setDevicePixelRatio(ratio);
        label.fill(Qt::transparent);
        QPainter painter(&label);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dragLabelBackground_);
        painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), size.height() / 2.0, size.height() / 2.0);
        painter.setFont(font);
        painter.setPen(dragLabelText_);
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
        hotSpot = QPoint(12, 12);
        return label;
    }
    const QRect card = visualRect(model_->index(row));
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(card.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = QRect(QPoint(0, 0), card.size());
    option.state = QStyle::State_Enabled;
    itemDelegate()->paint(&painter, option, model_->index(row));
    // At most 40 pixels in and not past the middle: a card of 100 by 50 is held at 40, 25.
    hotSpot = QPoint(std::min(40, card.width() / 2), std::min(40, card.height() / 2));
    return picture;
}

// The data and the picture are made before dragStarted is emitted, so they show the state before
// its slots run. QDrag takes ownership of the mime data.
void PoolMasonryView::startDrag(Qt::DropActions)
{
    const QModelIndex index = currentIndex();
    if (!model_ || !index.isValid())
        return;
    QMimeData* data = model_->mimeData({index});
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    QPoint hotSpot;
    drag->setPixmap(dragPicture(index.row(), hotSpot));
    drag->setHotSpot(hotSpot);
    Q_EMIT dragStarted(index.row());
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

} // namespace quillory
