/*
 * Turns window visibility signals into a future: already finished when there is nothing to wait
 * for, otherwise finished once by the first window to be shown.
 */
#include "session/WindowVisibility.h"

#include <QGuiApplication>
#include <QPromise>
#include <QWindow>

#include <memory>

namespace quillory {

namespace {

bool isShown(QWindow::Visibility visibility)
{
    return visibility != QWindow::Hidden && visibility != QWindow::Minimized;
}

} // namespace

QFuture<void> waitUntilVisible()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    if (windows.isEmpty())
        return QtFuture::makeReadyFuture();
    for (QWindow* window : windows)
        if (isShown(window->visibility()))
            return QtFuture::makeReadyFuture();

    // Shared by the handlers of all the watched windows, so that whichever fires first can cut off
    // the others.
    struct Waiting {
        QPromise<void> promise;
        QList<QMetaObject::Connection> connections;
    };
    auto waiting = std::make_shared<Waiting>();
    waiting->promise.start();
    QFuture<void> shown = waiting->promise.future();
    for (QWindow* window : windows) {
        waiting->connections.append(
            QObject::connect(window, &QWindow::visibilityChanged, window, [waiting](QWindow::Visibility visibility) {
                // An empty list means that an earlier signal has already finished the promise.
                if (!isShown(visibility) || waiting->connections.isEmpty())
                    return;
                // Disconnecting comes before finishing, so that code resumed by the future finds
                // no handler still waiting.
                for (const QMetaObject::Connection& connection : std::as_const(waiting->connections))
                    QObject::disconnect(connection);
                waiting->connections.clear();
                waiting->promise.finish();
            }));
    }
    return shown;
}

} // namespace quillory
