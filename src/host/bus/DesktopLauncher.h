#pragma once
// Starting other programs and desktop services. Each call answers an empty text on success
// or the failure's text. The system launcher talks to the real desktop; tests record calls.

#include <QString>
#include <QStringList>

namespace quillory {

class DesktopLauncher {
public:
    virtual ~DesktopLauncher() = default;
    // Shows the file selected in the system's file manager.
    virtual QString showInFileManager(const QString& path) = 0;
    // Starts a program with arguments without waiting for it.
    virtual QString startDetached(const QString& program, const QStringList& arguments) = 0;
    virtual QString openUrl(const QString& url) = 0;
};

class SystemDesktopLauncher : public DesktopLauncher {
public:
    QString showInFileManager(const QString& path) override;
    QString startDetached(const QString& program, const QStringList& arguments) override;
    QString openUrl(const QString& url) override;
};

} // namespace quillory
