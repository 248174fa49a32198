#pragma once
// What the whole window shows after a view failed: what happened, the error and where, and
// two ways on: "Reload" (the screens are built anew, the album closed) and "Start fresh",
// which also clears the auto-saved session that may be the cause.

#include <QWidget>

class QPlainTextEdit;

namespace quillory {

class ErrorScreen : public QWidget {
    Q_OBJECT
public:
    explicit ErrorScreen(QWidget* parent = nullptr);

    void setError(const QString& error, const QString& trace);
    QString errorText() const;

Q_SIGNALS:
    void reloadRequested();
    void startFreshRequested();

private:
    QPlainTextEdit* details_;
};

} // namespace quillory
