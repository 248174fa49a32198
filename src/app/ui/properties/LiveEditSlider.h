#pragma once
// A slider that tells a pointer drag from single steps, for edits that record a whole drag as
// one undo step: a pointer press starts a drag (a press beside the handle first moves the
// handle there), every value during it is a drag change, and the release or losing the focus
// ends it. Changes made another way (keys, wheel) are single steps.

#include <QSlider>

namespace quillory {

class LiveEditSlider : public QSlider {
    Q_OBJECT
public:
    explicit LiveEditSlider(QWidget* parent = nullptr);

    // Shows `value` without announcing anything (the value changed elsewhere).
    void showValue(int value);
    bool isDragging() const { return dragging_; }

Q_SIGNALS:
    void dragStarted();
    void dragChanged(int value);
    void dragEnded();
    void stepped(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void announce(int value);
    void endDrag();

    bool dragging_ = false;
    bool showing_ = false;
};

} // namespace quillory
