/*
 * Registers two main-thread commands that start something outside the host through the context's
 * launcher. Each reads its arguments, stops at the first failure and otherwise answers at once,
 * without returning work for later. The launcher's text decides the answer: empty gives null,
 * anything else a failure.
 */
#include "commands/DesktopCommands.h"

#include "bus/CommandArguments.h"
#include "bus/CommandBus.h"
#include "bus/DesktopLauncher.h"
#include "files/NativeFile.h"
#include "files/PhotoshopSearch.h"

namespace quillory {

void registerDesktopCommands(CommandBus& bus)
{
    HostContext& host = bus.context();
    using Runs = CommandBus::Runs;

    bus.add(QStringLiteral("edit_in_photoshop"), Runs::Main, [&host](const BusRequest& request) -> CommandBus::Prepared {
        CommandArguments args(request.name, request.payload);
        const QString path = args.existingPath("path");
        if (!args.ok())
            return args.failure();
        // Searched only after the path was accepted, so a bad path is reported even where
        // Photoshop is not installed.
        const auto program = findPhotoshop(host.photoshopRoots);
        if (!program)
            return BusResult::failure(QStringLiteral("Adobe Photoshop was not found on this PC"));
#if defined(Q_OS_MACOS)
        // On macOS, "open -a" starts the application and hands it the file. Success here means
        // that "open" itself was started.
        const QString error = host.desktop.startDetached(QStringLiteral("open"), {QStringLiteral("-a"), *program, path});
#else
        const QString error = host.desktop.startDetached(*program, {path});
#endif
        return BusResult::nullOrFailure(error);
    });

    bus.add(QStringLiteral("open_url"), Runs::Main, [&host](const BusRequest& request) -> CommandBus::Prepared {
        CommandArguments args(request.name, request.payload);
        const QString url = args.text("url");
        const std::optional<QString> with = args.optionalText("with");
        if (!args.ok())
            return args.failure();
        // With "with" given, that program gets the URL as its single argument; otherwise the
        // desktop chooses what opens it.
        const QString error = with ? host.desktop.startDetached(*with, {url}) : host.desktop.openUrl(url);
        return BusResult::nullOrFailure(error);
    });
}

} // namespace quillory
