#pragma once
// The pool's thumbnails in columns: photo number i goes to column i modulo the column count and
// each column stacks its photos top to bottom, every card at its photo's aspect ratio. Only the
// cards inside the viewport are painted, and a changed row repaints its own card only.
//
// The view does not use Qt's selection model: the pool selection is the session's, ordered, and
// the view reports clicks, drags and key presses for the panel to apply.

#include <QAbstractItemView>
#include <QColor>

#include <vector>

namespace quillory {

class PoolPhotoModel;

class PoolMasonryView : public QAbstractItemView {
    Q_OBJECT
public:
    static constexpr int kGap = 8;

    explicit PoolMasonryView(QWidget* parent = nullptr);

    void setPoolModel(PoolPhotoModel* model);
    void setColumns(int columns);
    int columns() const { return columns_; }
    // The column a row is shown in.
    int columnOf(int row) const { return columns_ > 0 ? row % columns_ : 0; }
    // Card rectangles in content coordinates (not scrolled), by row.
    const std::vector<QRect>& cardRects() const { return rects_; }
    int contentHeight() const { return contentHeight_; }
    // Rows whose cards meet the viewport now.
    QList<int> visibleRows() const;
    // Colours of the "{n} photos" drag label.
    void setDragLabelColors(const QColor& background, const QColor& text);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

Q_SIGNALS:
    // A click on a card (not on its remove button), or Return on the current card.
    void cardClicked(int row);
    // The remove button of a card.
    void removeClicked(int row);
    // Double click, or Space on the current card.
    void quickLookRequested(int row);
    // A drag has started on the card; the drag runs once the slots return.
    void dragStarted(int row);
    void deleteSelectedRequested();

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect&, QItemSelectionModel::SelectionFlags) override {}
    QRegion visualRegionForSelection(const QItemSelection&) const override { return {}; }
    void updateGeometries() override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    bool viewportEvent(QEvent* event) override;

private:
    void relayout();
    int rowAt(const QPoint& contentPoint) const;
    void setHoveredRow(int row);
    void updateRow(int row);
    QPixmap dragPicture(int row, QPoint& hotSpot) const;

    PoolPhotoModel* model_ = nullptr;
    int columns_ = 2;
    std::vector<QRect> rects_;
    std::vector<std::vector<int>> columnRows_;
    int contentHeight_ = 0;
    int laidOutWidth_ = -1;
    int hoveredRow_ = -1;
    int pressedRow_ = -1;
    QPoint pressPoint_;
    bool dragging_ = false;
    QColor dragLabelBackground_, dragLabelText_;
};

} // namespace quillory
