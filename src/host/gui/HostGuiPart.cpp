/*
 * Answers the host's GUI requests with Qt: it opens pictures through the plugin reader, reports
 * the density of a fresh QImage, and hands paths and URLs to the desktop. The part holds no state,
 * so one constant instance is shared by its callers. The two desktop methods return an empty
 * string on success and a message on failure.
 */
#include "gui/HostGuiPart.h"

#include "gui/PluginImageReader.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

#if defined(Q_OS_LINUX)
#include <QDBusConnection>
#include <QDBusMessage>
#endif

#if defined(Q_OS_WIN)
#include <QProcess>
#endif

namespace quillory {

namespace {

class HostGuiPart final : public GuiPart {
public:
    std::unique_ptr<imaging::GeneralImageReader> openImage(QByteArrayView bytes, quint32 target) const override
    {
        return imaging::openPluginImageReader(bytes, target);
    }

    imaging::PngDensity newImageDensity() const override
    {
        // Asks a real one-pixel image, so the answer follows Qt's own default instead of a number
        // kept here.
        const QImage made(1, 1, QImage::Format_RGBA8888);
        return {made.dotsPerMeterX(), made.dotsPerMeterY()};
    }

    QString showInFileManager(const QString& path) const override
    {
#if defined(Q_OS_WIN)
        // explorer takes the "/select," argument exactly as built, without added quoting.
        QProcess process;
        process.setProgram(QStringLiteral("explorer"));
        // With the slashes turned, C:/a/b.png is passed as /select,"C:\a\b.png".
        process.setNativeArguments(
            QStringLiteral("/select,\"%1\"").arg(QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'))));
        qint64 pid = 0;
        return process.startDetached(&pid) ? QString() : process.errorString();
#else
#if defined(Q_OS_LINUX)
        // The freedesktop file-manager interface selects the file; without it the folder opens.
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        // ShowItems takes a list of URIs, hence the file URL, and a startup id, left empty here.
        call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
        // Blocks the caller for at most three seconds. An error or a timeout falls through to
        // opening the folder.
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
        if (reply.type() == QDBusMessage::ReplyMessage)
            return {};
#endif
        const QString folder = QFileInfo(path).absolutePath();
        return QDesktopServices::openUrl(QUrl::fromLocalFile(folder))
                   ? QString()
                   : QStringLiteral("Could not open the folder %1").arg(folder);
#endif
    }

    QString openUrl(const QString& url) const override
    {
        // Strict mode rejects malformed text that QUrl's default tolerant mode would repair. Empty
        // text is invalid too.
        const QUrl parsed(url, QUrl::StrictMode);
        if (!parsed.isValid())
            return QStringLiteral("invalid URL: %1").arg(url);
        return QDesktopServices::openUrl(parsed) ? QString() : QStringLiteral("no program could open %1").arg(url);
    }
};

} // namespace

const GuiPart& hostGuiPart()
{
    // Built on first use, so it is ready even for installLinkedPart, which asks for it before
    // main.
    static const HostGuiPart part;
    return part;
}

} // namespace quillory
