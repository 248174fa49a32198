#include "CliCommands.h"

#include "AppInfo.h"
#include "InvokeCommand.h"
#include "LayoutCommand.h"
#include "Profile.h"
#include "RenditionCommand.h"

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

int run(QStringList arguments)
{
    Profile::setCurrent(Profile::fromArguments(arguments));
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
    if (command == QLatin1String("invoke"))
        return runInvoke(rest);
    if (command == QLatin1String("layout"))
        return runLayout(rest);
    if (command == QLatin1String("rendition"))
        return runRendition(rest);
    std::fprintf(stderr, "unknown command: %s\n", qPrintable(command));
    printUsage();
    return 2;
}

} // namespace quillory::cli
