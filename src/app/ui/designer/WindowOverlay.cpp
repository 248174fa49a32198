/*
 * Keeps a child widget stretched over its host, moves the keyboard focus in and out with it, and
 * tells presses on the content from presses on the scrim.
 */
#include "ui/designer/WindowOverlay.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>

namespace quillory {

WindowOverlay::WindowOverlay(QWidget* host)
    : QWidget(host)
{
    // The scrim colour comes from the style sheet.
    setAttribute(Qt::WA_StyledBackground);
    setProperty("overlay", true);
    // A child gets no event when its parent changes size, so the host's resizes are watched
    // through this filter.
    host->installEventFilter(this);
    setGeometry(host->rect());
    hide();
}

void WindowOverlay::setOpen(bool open)
{
    if (open == isVisible())
        return;
    if (open) {
        setGeometry(parentWidget()->rect());
        show();
        raise();
        // Keys go to the overlay's first control rather than to the screen beneath.
        if (QWidget* first = nextInFocusChain(); first && isAncestorOf(first))
            first->setFocus(Qt::PopupFocusReason);
        else
            setFocus(Qt::PopupFocusReason);
    } else {
        // Read before hide(), which takes the focus away from the overlay and its children.
        const bool hadFocus = isAncestorOf(QApplication::focusWidget()) || hasFocus();
        hide();
        if (hadFocus && parentWidget())
            parentWidget()->setFocus(Qt::OtherFocusReason);
    }
}

bool WindowOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void WindowOverlay::mousePressEvent(QMouseEvent* event)
{
    // Accepted for the content as well, so that no press travels on to the host beneath.
    event->accept();
    if (content_ && content_->geometry().contains(event->position().toPoint()))
        return;
    if (event->button() == Qt::LeftButton)
        scrimPressed();
}

} // namespace quillory
