/*
 * Passes desktop requests on and reports each outcome as text, where empty means success. Showing
 * a file and opening a URL go through the part that guiPart() returns, and answer a fixed failure
 * text when there is none. Starting a program needs no such part and uses QProcess directly.
 */
#include "bus/DesktopLauncher.h"

#include "GuiPart.h"
#include "SystemError.h"

#include <cerrno>

#include <QProcess>

namespace quillory {

// Programs are started here; the file manager and URLs are reached through the Gui part.

namespace {

QString desktopMissingText()
{
    return QStringLiteral("the desktop's services are not available here");
}

} // namespace

QString SystemDesktopLauncher::showInFileManager(const QString& path)
{
    const GuiPart* part = guiPart();
    return part ? part->showInFileManager(path) : desktopMissingText();
}

QString SystemDesktopLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The started program outlives this QProcess object. Arguments travel as a list without a
    // shell, so a path such as "album 1.jpg" stays one argument.
    if (process.startDetached())
        return {};
    const QString error = process.errorString();
    // An empty answer would read as success, so a failed start without a text of its own gets the
    // text of ENOENT.
    return error.isEmpty() ? osErrorText(ENOENT) : error;
}

QString SystemDesktopLauncher::openUrl(const QString& url)
{
    const GuiPart* part = guiPart();
    return part ? part->openUrl(url) : desktopMissingText();
}

} // namespace quillory
