/*
 * Filters the dialog's own events for its whole life, and the entire application's between its
 * Show and Hide, to reject it on a press elsewhere.
 */
#include "ui/export/OutsideClickCloser.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

namespace quillory {

OutsideClickCloser::OutsideClickCloser(QDialog* dialog)
    : QObject(dialog)
    , dialog_(dialog)
{
    dialog->installEventFilter(this);
}

bool OutsideClickCloser::eventFilter(QObject* watched, QEvent* event)
{
    // The whole application is watched only while the dialog shows.
    if (watched == dialog_ && event->type() == QEvent::Show)
        qApp->installEventFilter(this);
    else if (watched == dialog_ && event->type() == QEvent::Hide)
        qApp->removeEventFilter(this);
    else if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && dialog_->isVisible()) {
        // Reaching the dialog while climbing the parents means the press was inside, which
        // includes windows parented to the dialog.
        for (auto* widget = static_cast<QWidget*>(watched); widget; widget = widget->parentWidget())
            if (widget == dialog_)
                return false;
        dialog_->reject();
        return true;
    }
    return false;
}

} // namespace quillory
