#pragma once
// Where failures of the interface's views end up. An exception thrown while a view is built,
// refreshed, painted or handles input is caught where it surfaces (the application's event
// delivery, the window building a screen), logged as "App crashed:" with the view's trace,
// and announced, so the window can show the error screen instead of ending the process.

#include <QObject>
#include <QString>

#include <functional>

namespace quillory {

class ViewFailures : public QObject {
    Q_OBJECT
public:
    static ViewFailures& instance();

    void report(const QString& error, const QString& trace);
    // Runs `work` for `view`; an exception it throws is reported and `work` counts as not
    // done (false).
    static bool guard(QObject* view, const std::function<bool()>& work);
    // "DesignerScreen#designerScreen < MainWindow#mainWindow": the view and its owners.
    static QString traceOf(const QObject* view);

Q_SIGNALS:
    void failed(const QString& error, const QString& trace);
};

} // namespace quillory
