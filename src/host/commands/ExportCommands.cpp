/*
 * Writes exported images into a folder that is chosen once and kept in the shared export state
 * between commands. begin_image_export sets that folder, export_conflicts and write_image_file
 * fail while it is unset, and end_image_export clears it. File names sent by the interface are
 * reduced with lastPathComponent before they are joined to the folder. Writing either replaces the
 * target or moves on to a numbered name, depending on a request header. show_in_explorer uses none
 * of this state and can be called at any time.
 */
#include "commands/ExportCommands.h"

#include "bus/CommandArguments.h"
#include "bus/CommandBus.h"
#include "bus/DesktopLauncher.h"
#include "bus/DialogProvider.h"
#include "files/NativeFile.h"
#include "files/PathNames.h"
#include "files/ProtectedSave.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace quillory {

namespace {

// The folder the dialog opens in: the hint when it is a folder, else its parent when that
// exists, else none.
QString startFolderFor(const std::optional<QString>& hint)
{
    if (!hint)
        return {};
    const QFileInfo info(*hint);
    if (info.isDir())
        return *hint;
    // Both separators count, whichever comes last. For "/home/new/out" that is not a folder, the
    // last slash is at 9 and the parent is "/home/new".
    const qsizetype slash = std::max(hint->lastIndexOf(QLatin1Char('/')), hint->lastIndexOf(QLatin1Char('\\')));
    // A hint without a separator gives -1 and "/out" gives 0; both leave no parent to try, so the
    // dialog gets no start folder.
    if (slash > 0) {
        const QString parent = hint->left(slash);
        if (pathExists(parent))
            return parent;
    }
    return {};
}

QString joinPath(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

// Writes a new file under the first free numbered name; creating it exclusively keeps two
// writers from picking the same name.
QString writeUnderFreeName(const QString& folder, const QString& component, const QByteArray& body)
{
    // Numbering starts at 2 because the caller comes here only when the plain name is taken. The
    // loop ends with a written file or with an error other than a taken name.
    for (int n = 2;; ++n) {
        const QString candidate = joinPath(folder, numberedName(component, n));
        if (pathExists(candidate))
            continue;
        QString error;
        NativeFile file = NativeFile::open(candidate, NativeFile::Mode::CreateNew, &error);
        if (!file.isOpen()) {
            // Another writer took the name after the check above, so the next number is tried.
            // Other errors, such as a folder that cannot be written to, would repeat for each
            // number and end the search.
            if (errno == EEXIST)
                continue;
            return error;
        }
        error = file.writeAll(body.constData(), body.size());
        return error;
    }
}

// Replaces or creates the file through a temporary beside it, so a failed write leaves a
// replaced file as it was.
QString writeReplacing(const QString& target, const QByteArray& body)
{
    QString error;
    auto save = ProtectedSave::begin(target, &error);
    if (!save)
        return error;
    error = save->write(body.constData(), body.size());
    if (!error.isEmpty()) {
        save->abandon();
        return error;
    }
    // The target is replaced only here, after the whole body was written, and this step can still
    // fail with a text of its own.
    return save->finish();
}

} // namespace

void registerExportCommands(CommandBus& bus)
{
    HostContext& host = bus.context();
    using Runs = CommandBus::Runs;

    bus.add(QStringLiteral("begin_image_export"), Runs::Background, [&host](const BusRequest& request) -> CommandBus::Prepared {
        CommandArguments args(request.name, request.payload);
        const std::optional<QString> hint = args.optionalText("startHint");
        if (!args.ok())
            return args.failure();
        return [&host, hint]() -> BusResult {
            // The dialog blocks until the user answers, so it belongs in the background work. The
            // lock is taken only afterwards: held during the dialog, it would stall main-thread
            // commands that need the export state, and with them the thread that shows the dialog.
            const auto folder = host.dialogs.chooseFolder(startFolderFor(hint));
            // Cancelling answers false and leaves a folder chosen earlier in place.
            if (!folder)
                return BusResult::value(false);
            QMutexLocker lock(&host.states.exportDir.mutex);
            host.states.exportDir.folder = *folder;
            return BusResult::value(true);
        };
    });

    bus.add(QStringLiteral("export_conflicts"), Runs::Main, [&host](const BusRequest& request) -> CommandBus::Prepared {
        CommandArguments args(request.name, request.payload);
        const QStringList names = args.textList("names");
        if (!args.ok())
            return args.failure();
        // Held through the loop, so all names are checked against the same folder.
        QMutexLocker lock(&host.states.exportDir.mutex);
        if (!host.states.exportDir.folder)
            return BusResult::failure(QStringLiteral("no export folder selected"));
        Json existing = Json::array();
        for (const QString& name : names) {
            const auto component = lastPathComponent(name);
            // A name without a usable last component is left out, not reported as an error. A
            // conflict is answered with the name as it was sent, so the interface can match it to
            // its own list.
            if (component && pathExists(joinPath(*host.states.exportDir.folder, *component)))
                existing.push_back(name.toStdString());
        }
        return BusResult::value(std::move(existing));
    });

    bus.add(QStringLiteral("write_image_file"), Runs::Background, [&host](const BusRequest& request) -> CommandBus::Prepared {
        const auto fileName = request.header(QStringLiteral("x-filename"));
        if (!fileName || !isReadableHeaderValue(*fileName))
            return BusResult::failure(QStringLiteral("missing filename"));
        const auto overwriteHeader = request.header(QStringLiteral("x-overwrite"));
        // Overwriting is the default: only the exact value "false" turns it off, so a missing
        // header or "False" still replaces the file.
        const bool overwrite = !(overwriteHeader && *overwriteHeader == "false");
        if (!request.payload.isBytes())
            return BusResult::failure(QStringLiteral("expected binary body"));
        std::optional<QString> folder;
        {
            // The folder is copied under the lock and the lock released before any disk work. A
            // write already prepared keeps its folder even if end_image_export or a new choice
            // changes the state meanwhile.
            QMutexLocker lock(&host.states.exportDir.mutex);
            folder = host.states.exportDir.folder;
        }
        if (!folder)
            return BusResult::failure(QStringLiteral("no export folder selected"));
        const QString name = QString::fromLatin1(*fileName);
        // The work may run after the request is gone, so it holds its own body and name and no
        // reference to the request.
        const QByteArray body = *request.payload.body;
        return [folder = *folder, name, overwrite, body]() -> BusResult {
            const auto component = lastPathComponent(name);
            if (!component)
                return BusResult::failure(QStringLiteral("invalid file name"));
            const QString target = joinPath(folder, *component);
            // With overwriting off, a taken "a.jpg" leads to a numbered name, while a free one is
            // written under its own name through writeReplacing.
            const QString error =
                !overwrite && pathExists(target) ? writeUnderFreeName(folder, *component, body) : writeReplacing(target, body);
            return BusResult::nullOrFailure(error);
        };
    });

    bus.add(QStringLiteral("end_image_export"), Runs::Main, [&host](const BusRequest&) -> CommandBus::Prepared {
        QMutexLocker lock(&host.states.exportDir.mutex);
        // Does no harm when no folder is set, so an export may be ended twice.
        host.states.exportDir.folder.reset();
        return BusResult::null();
    });

    bus.add(QStringLiteral("show_in_explorer"), Runs::Main, [&host](const BusRequest& request) -> CommandBus::Prepared {
        CommandArguments args(request.name, request.payload);
        const QString path = args.existingPath("path");
        if (!args.ok())
            return args.failure();
        const QString error = host.desktop.showInFileManager(path);
        return BusResult::nullOrFailure(error);
    });
}

} // namespace quillory
