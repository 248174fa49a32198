#pragma once
// The strip's top edge: dragging it up makes the strip taller, down shorter. From the
// keyboard, the up and down arrows change the height in steps.

#include <QWidget>

namespace quillory {

class StripResizeHandle : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 6;
    static constexpr int kKeyStep = 8;

    explicit StripResizeHandle(QWidget* parent = nullptr);

    // The height the strip has now, read when a drag starts.
    void setCurrentHeight(int height) { current_ = height; }

Q_SIGNALS:
    // While dragging: the wanted height, not yet limited.
    void heightDragged(int height);
    // The drag (or key press) is over: the height may be stored.
    void heightSettled();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int current_ = 0;
    bool dragging_ = false;
    double startY_ = 0;
    int startHeight_ = 0;
};

} // namespace quillory
