#pragma once
// Keeps the mouse wheel from changing settings by accident. Over a drop-down list, a slider or
// a spin box that does not have the keyboard focus, the wheel scrolls the panel around it and
// changes nothing; such controls take the focus by a click or Tab only, never by the wheel.
// A list inside a scrolling panel hands the wheel on to the panel once it is at its end.

#include <QObject>

class QWheelEvent;
class QWidget;

namespace quillory {

class WheelGuard : public QObject {
    Q_OBJECT
public:
    // Watches every widget of the application while it lives.
    explicit WheelGuard(QObject* parent = nullptr);
    ~WheelGuard() override;

    // The control whose value the wheel would change at `widget` (it or an ancestor of it up
    // to its window), or none.
    static QWidget* valueControl(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleWheel(QWidget* target, QWheelEvent* event);
};

} // namespace quillory
