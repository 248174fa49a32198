/*
 * Registers two background commands: one lets the user pick photos and answers a path, name and
 * size for them, the other answers the whole content of one file. Neither keeps anything between
 * calls, so a path may be read without having been picked first. Both return their slow part as
 * work for the pool, after any arguments were read.
 */
#include "commands/PhotoFileCommands.h"

#include "bus/CommandArguments.h"
#include "bus/CommandBus.h"
#include "bus/DialogProvider.h"
#include "files/NativeFile.h"
#include "files/PathNames.h"
#include "files/SystemPath.h"

#include <sys/stat.h>

namespace quillory {

namespace {
const FileTypeFilter kImages{QStringLiteral("Images"),
                             {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp"),
                              QStringLiteral("tiff"), QStringLiteral("heic"), QStringLiteral("heif")}};
} // namespace

void registerPhotoFileCommands(CommandBus& bus)
{
    HostContext& host = bus.context();
    using Runs = CommandBus::Runs;

    bus.add(QStringLiteral("pick_photos"), Runs::Background, [&host](const BusRequest&) -> CommandBus::Prepared {
        return [&host]() -> BusResult {
            Json picked = Json::array();
            // Waits for the user, which is why it sits inside the returned work. A cancelled
            // dialog gives an empty list, so the answer is then an empty array and not null.
            for (const QString& path : host.dialogs.openFiles(kImages)) {
                const auto name = lastPathComponent(path);
                if (!name)
                    continue;
                // Only metadata: selecting hundreds of large photos answers at once.
                struct stat info {};
                const auto native = systemPath(path);
                // stat runs only when the path could be converted. A file it fails on stays in the
                // answer with size 0, so 0 can mean either an empty file or an unknown size.
                const bool known = native && ::stat(native->constData(), &info) == 0;
                Json file = Json::object();
                file["path"] = path.toStdString();
                file["name"] = name->toStdString();
                file["size"] = known ? static_cast<std::uint64_t>(info.st_size) : 0u;
                picked.push_back(std::move(file));
            }
            return BusResult::value(std::move(picked));
        };
    });

    bus.add(QStringLiteral("read_file_bytes"), Runs::Background, [](const BusRequest& request) -> CommandBus::Prepared {
        CommandArguments args(request.name, request.payload);
        const QString path = args.text("path");
        if (!args.ok())
            return args.failure();
        return [path]() -> BusResult {
            QByteArray bytes;
            const QString error = readWholeFile(path, bytes);
            // The error text decides, not the number of bytes: an empty file read without error is
            // answered as empty binary data.
            return error.isEmpty() ? BusResult::binary(std::move(bytes)) : BusResult::failure(error);
        };
    });
}

} // namespace quillory
