#include "commands/ProjectFileCommands.h"

#include "bus/CommandArguments.h"
#include "bus/CommandBus.h"
#include "bus/DialogProvider.h"
#include "files/PathNames.h"
#include "files/SystemPath.h"

#include <sys/stat.h>

namespace quillory {

namespace {

const FileTypeFilter kProjectFiles{QStringLiteral("Quillory project"), {QStringLiteral("album")}};
const FileTypeFilter kPdfFiles{QStringLiteral("PDF document"), {QStringLiteral("pdf")}};

// One read_chunk answers at most this many bytes: more than any photo a project holds, and a
// bound on what a request can make the process allocate.
constexpr std::uint64_t kMaxChunkLength = std::uint64_t(1) << 30;

// The chosen file's name without its last extension; "album" when there is none.
QString chosenStem(const QString& path)
{
    const auto name = lastPathComponent(path);
    if (!name)
        return QStringLiteral("album");
    return splitExtension(*name).stem;
}

Json fileVersion(const QString& path)
{
    struct stat info {};
    const auto native = systemPath(path);
    if (!native || ::stat(native->constData(), &info) != 0 || info.st_mtim.tv_sec < 0)
        return nullptr;
    Json record = Json::object();
    record["path"] = path.toStdString();
    record["size"] = static_cast<std::uint64_t>(info.st_size);
    const std::uint64_t ms =
        static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000 + static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 1000000;
    record["modified_ms"] = ms;
    return record;
}

// Opens the save channel onto `path`, replacing a save left open; the system error text on
// failure.
QString openSaveChannel(HostContext& host, const QString& path)
{
    QString error;
    auto save = ProtectedSave::begin(path, &error);
    if (!save)
        return error;
    std::unique_ptr<ProtectedSave> previous;
    {
        QMutexLocker lock(&host.states.saveFile.mutex);
        previous = std::exchange(host.states.saveFile.file, std::move(save));
    }
    previous.reset(); // a save left unfinished keeps the previous contents of its file
    return {};
}

// A command that asks for a file to save to and opens the save channel on it: null when the
// dialog was cancelled, else `answer` of the chosen path.
CommandBus::Handler beginSave(HostContext& host, FileTypeFilter filter, QString extension,
                              std::function<Json(const QString&)> answer)
{
    return [&host, filter = std::move(filter), extension = std::move(extension),
            answer = std::move(answer)](const BusRequest& request) -> CommandBus::Prepared {
        CommandArguments args(request.name, request.payload);
        const QString defaultName = args.text("defaultName");
        if (!args.ok())
            return args.failure();
        return [&host, filter, extension, answer, defaultName]() -> BusResult {
            const auto chosen = host.dialogs.saveFile(defaultName, filter, extension);
            if (!chosen)
                return BusResult::null();
            const QString error = openSaveChannel(host, *chosen);
            if (!error.isEmpty())
                return BusResult::failure(error);
            return BusResult::value(answer(*chosen));
        };
    };
}

// Opens the read channel on `path`, replacing one left open; answers the file's size.
BusResult openReadChannel(HostContext& host, const QString& path)
{
    QString error;
    NativeFile file = NativeFile::open(path, NativeFile::Mode::Read, &error);
    if (!file.isOpen())
        return BusResult::failure(error);
    const auto size = file.size(&error);
    if (!size)
        return BusResult::failure(error);
    {
        QMutexLocker lock(&host.states.readFile.mutex);
        host.states.readFile.file = std::move(file);
    }
    return BusResult::value(*size);
}

} // namespace

void registerProjectFileCommands(CommandBus& bus)
{
    HostContext& host = bus.context();
    using Runs = CommandBus::Runs;

    bus.add(QStringLiteral("begin_save"), Runs::Background,
            beginSave(host, kProjectFiles, QStringLiteral("album"),
                      [](const QString& chosen) { return Json(chosenStem(chosen).toStdString()); }));

    // An exported PDF travels through the same save channel as a project file (write_chunk,
    // end_save), so it too replaces its destination only once it is complete. Answers the
    // chosen path, or null when the dialog was cancelled.
    bus.add(QStringLiteral("begin_pdf_save"), Runs::Background,
            beginSave(host, kPdfFiles, QStringLiteral("pdf"), [](const QString& chosen) { return Json(chosen.toStdString()); }));

    // Drops the open save: its destination keeps what it held. For a save that failed
    // before it was complete; end_save would keep the part written.
    bus.add(QStringLiteral("abandon_save"), Runs::Main, [&host](const BusRequest&) -> CommandBus::Prepared {
        std::unique_ptr<ProtectedSave> file;
        {
            QMutexLocker lock(&host.states.saveFile.mutex);
            file = std::move(host.states.saveFile.file);
        }
        if (file)
            file->abandon();
        return BusResult::null();
    });

    bus.add(QStringLiteral("write_chunk"), Runs::Main, [&host](const BusRequest& request) -> CommandBus::Prepared {
        if (!request.payload.isBytes())
            return BusResult::failure(QStringLiteral("expected binary body"));
        QMutexLocker lock(&host.states.saveFile.mutex);
        if (!host.states.saveFile.file)
            return BusResult::failure(QStringLiteral("no save file open"));
        const QByteArray& body = *request.payload.body;
        const QString error = host.states.saveFile.file->write(body.constData(), body.size());
        return BusResult::nullOrFailure(error);
    });

    bus.add(QStringLiteral("end_save"), Runs::Main, [&host](const BusRequest&) -> CommandBus::Prepared {
        std::unique_ptr<ProtectedSave> file;
        {
            QMutexLocker lock(&host.states.saveFile.mutex);
            file = std::move(host.states.saveFile.file);
        }
        if (!file)
            return BusResult::null();
        const QString error = file->finish();
        return BusResult::nullOrFailure(error);
    });

    bus.add(QStringLiteral("begin_open"), Runs::Background, [&host](const BusRequest&) -> CommandBus::Prepared {
        return [&host]() -> BusResult {
            const auto chosen = host.dialogs.openFile(kProjectFiles);
            if (!chosen)
                return BusResult::null();
            return openReadChannel(host, *chosen);
        };
    });

    // The read channel on a file named by the user outside a dialog (the window's command
    // line): the same answer as begin_open once a file is chosen.
    bus.add(QStringLiteral("begin_open_path"), Runs::Background, [&host](const BusRequest& request) -> CommandBus::Prepared {
        CommandArguments args(request.name, request.payload);
        const QString path = args.text("path");
        if (!args.ok())
            return args.failure();
        return [&host, path]() -> BusResult { return openReadChannel(host, path); };
    });

    bus.add(QStringLiteral("read_chunk"), Runs::Main, [&host](const BusRequest& request) -> CommandBus::Prepared {
        CommandArguments args(request.name, request.payload);
        const std::uint64_t length = args.usize("len");
        if (!args.ok())
            return args.failure();
        QMutexLocker lock(&host.states.readFile.mutex);
        NativeFile* file = host.states.readFile.file ? &*host.states.readFile.file : nullptr;
        if (!file)
            return BusResult::failure(QStringLiteral("no read file open"));
        // More than the file holds: the rest is consumed, as a read to the end would, without
        // holding it in memory.
        QString error;
        if (const auto rest = file->remaining(&error); rest && length > *rest) {
            file->skipToEnd();
            return BusResult::failure(QStringLiteral("failed to fill whole buffer"));
        }
        if (length > kMaxChunkLength)
            return BusResult::failure(
                QStringLiteral("a chunk of %1 bytes is more than one read may take (%2 bytes)").arg(length).arg(kMaxChunkLength));
        QByteArray buffer;
        error = file->readUpTo(length, buffer);
        if (error.isEmpty() && std::uint64_t(buffer.size()) < length)
            error = QStringLiteral("failed to fill whole buffer");
        return error.isEmpty() ? BusResult::binary(std::move(buffer)) : BusResult::failure(error);
    });

    bus.add(QStringLiteral("end_open"), Runs::Main, [&host](const BusRequest&) -> CommandBus::Prepared {
        QMutexLocker lock(&host.states.readFile.mutex);
        host.states.readFile.file.reset();
        return BusResult::null();
    });

    bus.add(QStringLiteral("file_versions"), Runs::Background, [](const BusRequest& request) -> CommandBus::Prepared {
        CommandArguments args(request.name, request.payload);
        const QStringList paths = args.textList("paths");
        if (!args.ok())
            return args.failure();
        return [paths]() -> BusResult {
            Json versions = Json::array();
            for (const QString& path : paths) {
                Json version = fileVersion(path);
                if (!version.is_null())
                    versions.push_back(std::move(version));
            }
            return BusResult::value(std::move(versions));
        };
    });
}

} // namespace quillory
