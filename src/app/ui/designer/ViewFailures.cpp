/*
 * Turns an exception that escapes a view's work into a log entry and a signal, so that the caller
 * gets false instead of the exception.
 */
#include "ui/designer/ViewFailures.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcShell, "quillory.shell")

namespace quillory {

ViewFailures& ViewFailures::instance()
{
    static ViewFailures failures;
    return failures;
}

void ViewFailures::report(const QString& error, const QString& trace)
{
    qCCritical(lcShell).noquote() << "App crashed:" << error << "\n" << trace;
    Q_EMIT failed(error, trace);
}

bool ViewFailures::guard(QObject* view, const std::function<bool()>& work)
{
    try {
        return work();
    } catch (const std::exception& error) {
        instance().report(QString::fromLocal8Bit(error.what()), traceOf(view));
    } catch (...) {
        instance().report(QStringLiteral("Unknown error"), traceOf(view));
    }
    return false;
}

// Walks from the view up through its QObject parents and adds "#name" only where an object name is
// set. A null view skips the loop and gives "(no view)".
QString ViewFailures::traceOf(const QObject* view)
{
    QStringList chain;
    for (const QObject* o = view; o; o = o->parent()) {
        QString link = QString::fromLatin1(o->metaObject()->className());
        if (!o->objectName().isEmpty())
            link += QLatin1Char('#') + o->objectName();
        chain << link;
    }
    return chain.isEmpty() ? QStringLiteral("(no view)") : chain.join(QStringLiteral(" < "));
}

} // namespace quillory
