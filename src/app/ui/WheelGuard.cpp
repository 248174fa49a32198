#include "ui/WheelGuard.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QWheelEvent>

namespace quillory {

namespace {

// The nearest scrolling area around `widget` other than `except`, or none.
QAbstractScrollArea* enclosingScrollArea(QWidget* widget, const QAbstractScrollArea* except = nullptr)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (area && area != except && !qobject_cast<QAbstractItemView*>(area))
            return area;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// Sends the wheel to `area`'s viewport at the same point of the screen.
void scrollArea(QAbstractScrollArea* area, const QWheelEvent* event)
{
    QWidget* viewport = area->viewport();
    const QPointF at = viewport->mapFromGlobal(event->globalPosition());
    QWheelEvent forwarded(at, event->globalPosition(), event->pixelDelta(), event->angleDelta(), event->buttons(),
                          event->modifiers(), event->phase(), event->inverted(), event->source());
    QCoreApplication::sendEvent(viewport, &forwarded);
}

// Whether a list's scroll bar can move no further in the wheel's direction.
bool atEnd(const QAbstractScrollArea* list, const QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const bool vertical = std::abs(delta.y()) >= std::abs(delta.x());
    const QScrollBar* bar = vertical ? list->verticalScrollBar() : list->horizontalScrollBar();
    const int towards = vertical ? delta.y() : delta.x();
    if (!bar || bar->minimum() == bar->maximum())
        return true;
    return towards > 0 ? bar->value() <= bar->minimum() : bar->value() >= bar->maximum();
}

} // namespace

WheelGuard::WheelGuard(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

WheelGuard::~WheelGuard()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QWidget* WheelGuard::valueControl(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            return w;
        // A scroll bar is how one scrolls; it is no setting.
        if (qobject_cast<QAbstractSlider*>(w) && !qobject_cast<QScrollBar*>(w))
            return w;
        if (w->isWindow() || qobject_cast<QAbstractScrollArea*>(w))
            break;
    }
    return nullptr;
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        // The wheel never hands out the focus: a click or Tab does.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->focusPolicy() == Qt::WheelFocus && valueControl(widget) == widget)
            widget->setFocusPolicy(Qt::StrongFocus);
        return false;
    }
    if (event->type() != QEvent::Wheel)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && handleWheel(widget, static_cast<QWheelEvent*>(event));
}

bool WheelGuard::handleWheel(QWidget* target, QWheelEvent* event)
{
    // Ctrl + wheel is a zoom gesture of the editors, never a panel's scroll.
    if (event->modifiers().testFlag(Qt::ControlModifier))
        return false;
    if (QWidget* control = valueControl(target)) {
        if (control->hasFocus())
            return false;
        if (QAbstractScrollArea* panel = enclosingScrollArea(control))
            scrollArea(panel, event);
        return true;
    }
    // A list inside a scrolling panel: at its end the panel scrolls instead.
    QWidget* parent = target->parentWidget();
    auto* list = parent ? qobject_cast<QAbstractItemView*>(parent) : nullptr;
    if (!list || target != list->viewport())
        return false;
    QAbstractScrollArea* panel = enclosingScrollArea(list, list);
    if (!panel || !atEnd(list, event))
        return false;
    scrollArea(panel, event);
    return true;
}

} // namespace quillory
