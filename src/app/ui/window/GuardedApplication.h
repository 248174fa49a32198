#pragma once
// The window application's QApplication: a view that throws while it handles an event is
// reported to ViewFailures (the window shows the error screen) instead of ending the process.

#include <QApplication>

namespace quillory {

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace quillory
