#pragma once
// The grip along the pool panel's right edge: dragging it resizes the panel between 200 and
// 600 pixels; releasing it reports the final width.

#include <QWidget>

namespace quillory {

class PoolResizeHandle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 6;

    explicit PoolResizeHandle(QWidget* parent = nullptr);

    // The width the panel should take for a drag that started at `startWidth` and moved `dx`.
    static int draggedWidth(int startWidth, int dx);
    // The line shown while the pointer is on the edge.
    void setLineColor(const QColor& color);

Q_SIGNALS:
    void widthDragged(int width);
    void widthReleased(int width);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int startWidth_ = 0;
    qreal startX_ = 0;
    bool dragging_ = false;
    bool hovered_ = false;
    QColor line_;
};

} // namespace quillory
