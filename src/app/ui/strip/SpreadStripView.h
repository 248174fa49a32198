#pragma once
// The strip's scrolling row of items: a list view laid out left to right that scrolls sideways
// (also for a vertical wheel), draws only the items in view and reorders by dragging items
// onto one another.

#include <QListView>

namespace quillory {

class SpreadItemDelegate;

class SpreadStripView : public QListView {
    Q_OBJECT
public:
    explicit SpreadStripView(QWidget* parent = nullptr);

    void setItemDelegate(SpreadItemDelegate* delegate);
    // The item under a drag from this view, or -1.
    int dropTarget() const;
    // Where item `index` is drawn, in viewport coordinates.
    QRect itemRect(const QModelIndex& index) const;

    static constexpr int kSpacing = 8;

Q_SIGNALS:
    // After every change of where items are (scrolling, relayout).
    void itemsMoved();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setDropTarget(int row);

    SpreadItemDelegate* delegate_ = nullptr;
    QPersistentModelIndex pressed_;
};

} // namespace quillory
