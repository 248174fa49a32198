/*
 * Wraps QApplication::notify, through which events are delivered to their objects, in
 * ViewFailures::guard, together with the receiver.
 */
#include "ui/window/GuardedApplication.h"

#include "ui/designer/ViewFailures.h"

namespace quillory {

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return ViewFailures::guard(receiver, [&] { return QApplication::notify(receiver, event); });
}

} // namespace quillory
