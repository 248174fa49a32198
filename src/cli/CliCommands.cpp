#include "CliCommands.h"

#include "AppInfo.h"
#include "ExportCommand.h"
#include "InfoCommand.h"
#include "InvokeCommand.h"
#include "LayoutCommand.h"
#include "Profile.h"
#include "ProofCommand.h"
#include "RenditionCommand.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace quillory::cli {

namespace {
void printUsage()
{
    std::fputs("usage: quillory-cli [--profile DIR] <command> [arguments]\n"
               "       quillory-cli --version\n",
               stderr);
}
} // namespace

bool needsGuiApplication(const QStringList& arguments)
{
    // Exports and proofs draw text (photo numbers, cover titles), which needs the font database.
    for (const QString& drawing : {QStringLiteral("export"), QStringLiteral("proof")})
        if (arguments.size() > 1 && arguments.indexOf(drawing) >= 1 && arguments.indexOf(drawing) <= 3)
            return true;
    const int invoke = arguments.indexOf(QStringLiteral("invoke"));
    if (invoke < 1)
        return false;
    static const QStringList guiCommands{QStringLiteral("list_system_fonts"), QStringLiteral("sample_screen_color")};
    QString requests = arguments.mid(invoke + 1).join(QLatin1Char(' '));
    const int script = arguments.indexOf(QStringLiteral("--script"), invoke);
    if (script > 0 && script + 1 < arguments.size()) {
        QFile file(arguments[script + 1]);
        if (file.open(QIODevice::ReadOnly))
            requests += QString::fromUtf8(file.readAll());
    }
    for (const QString& command : guiCommands)
        if (requests.contains(command))
            return true;
    return false;
}

int run(QStringList arguments)
{
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--profile=") || (argument == QLatin1String("--profile") && arguments.last() == argument)) {
            std::fputs("quillory-cli: --profile needs a folder\n", stderr);
            return 2;
        }
    }
    Profile::setCurrent(Profile::fromArguments(arguments));
    // A profile that names a file is the profile's fault, not that of the photo or project
    // that would fail to be cached or stored under it.
    if (const QFileInfo profile(Profile::current().folder()); Profile::current().isIsolated() && profile.exists() && !profile.isDir()) {
        std::fprintf(stderr, "quillory-cli: the profile %s is not a folder\n", qPrintable(Profile::current().folder()));
        return 2;
    }
    if (arguments.size() < 2) {
        printUsage();
        return 2;
    }
    const QString command = arguments[1];
    if (command == QLatin1String("--version")) {
        std::printf("%s %s\n", qPrintable(appinfo::productName()), qPrintable(appinfo::version()));
        return 0;
    }
    const QStringList rest = arguments.mid(2);
    if (command == QLatin1String("info"))
        return runInfo(rest);
    if (command == QLatin1String("export"))
        return runExport(rest);
    if (command == QLatin1String("invoke"))
        return runInvoke(rest);
    if (command == QLatin1String("proof"))
        return runProof(rest);
    if (command == QLatin1String("layout"))
        return runLayout(rest);
    if (command == QLatin1String("rendition"))
        return runRendition(rest);
    std::fprintf(stderr, "unknown command: %s\n", qPrintable(command));
    printUsage();
    return 2;
}

} // namespace quillory::cli
