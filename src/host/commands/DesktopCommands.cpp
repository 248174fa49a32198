#include "commands/DesktopCommands.h"

#include "bus/CommandArguments.h"
#include "bus/CommandBus.h"
#include "bus/DesktopLauncher.h"
#include "files/NativeFile.h"
#include "files/PhotoshopSearch.h"
#include "ScreenSampling.h"

#include <QFontDatabase>

namespace quillory {

QStringList sortedUniqueFamilies(QStringList families)
{
    // Code-point order, case-sensitive, duplicates removed.
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    families.erase(std::unique(families.begin(), families.end()), families.end());
    return families;
}

void registerDesktopCommands(CommandBus& bus)
{
    HostContext& host = bus.context();
    using Runs = CommandBus::Runs;

    bus.add(QStringLiteral("edit_in_photoshop"), Runs::Main, [&host](const BusRequest& request) -> CommandBus::Prepared {
        CommandArguments args(request.name, request.payload);
        const QString path = args.existingPath("path");
        if (!args.ok())
            return args.failure();
        const auto program = findPhotoshop(host.photoshopRoots);
        if (!program)
            return BusResult::failure(QStringLiteral("Adobe Photoshop was not found on this PC"));
#if defined(Q_OS_MACOS)
        const QString error = host.desktop.startDetached(QStringLiteral("open"), {QStringLiteral("-a"), *program, path});
#else
        const QString error = host.desktop.startDetached(*program, {path});
#endif
        return BusResult::nullOrFailure(error);
    });

    bus.add(QStringLiteral("list_system_fonts"), Runs::Background, [](const BusRequest&) -> CommandBus::Prepared {
        return []() -> BusResult {
            Json names = Json::array();
            for (const QString& family : sortedUniqueFamilies(QFontDatabase::families()))
                names.push_back(family.toStdString());
            return BusResult::value(std::move(names));
        };
    });

    bus.add(QStringLiteral("sample_screen_color"), Runs::Background, [](const BusRequest&) -> CommandBus::Prepared {
        return []() -> BusResult {
            const ScreenSample sample = sampleScreenUnderPointer();
            return sample.error.isEmpty() ? BusResult::value(sample.color.toStdString()) : BusResult::failure(sample.error);
        };
    });

    bus.add(QStringLiteral("open_url"), Runs::Main, [&host](const BusRequest& request) -> CommandBus::Prepared {
        CommandArguments args(request.name, request.payload);
        const QString url = args.text("url");
        const std::optional<QString> with = args.optionalText("with");
        if (!args.ok())
            return args.failure();
        const QString error = with ? host.desktop.startDetached(*with, {url}) : host.desktop.openUrl(url);
        return BusResult::nullOrFailure(error);
    });
}

} // namespace quillory
