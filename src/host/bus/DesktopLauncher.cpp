#include "bus/DesktopLauncher.h"

#include "SystemError.h"

#include <cerrno>

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#if defined(Q_OS_LINUX)
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace quillory {

QString SystemDesktopLauncher::showInFileManager(const QString& path)
{
#if defined(Q_OS_WIN)
    // explorer takes the "/select," argument exactly as built, without added quoting.
    QProcess process;
    process.setProgram(QStringLiteral("explorer"));
    process.setNativeArguments(QStringLiteral("/select,\"%1\"").arg(QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'))));
    qint64 pid = 0;
    return process.startDetached(&pid) ? QString() : process.errorString();
#else
#if defined(Q_OS_LINUX)
    // The freedesktop file-manager interface selects the file; without it the folder opens.
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("/org/freedesktop/FileManager1"),
                                                       QStringLiteral("org.freedesktop.FileManager1"),
                                                       QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return {};
#endif
    const QString folder = QFileInfo(path).absolutePath();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)) ? QString()
                                                                  : QStringLiteral("Could not open the folder %1").arg(folder);
#endif
}

QString SystemDesktopLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached())
        return {};
    const QString error = process.errorString();
    return error.isEmpty() ? osErrorText(ENOENT) : error;
}

QString SystemDesktopLauncher::openUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return QStringLiteral("invalid URL: %1").arg(url);
    return QDesktopServices::openUrl(parsed) ? QString() : QStringLiteral("no program could open %1").arg(url);
}

} // namespace quillory
