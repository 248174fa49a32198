/*
 * Turns a command line into one call of a subcommand's run function through a fixed table, which
 * also supplies the overview and the help pages. run() settles the profile first, then answers
 * help and version requests, and only then checks the profile folder and hands over the remaining
 * words. Refused calls go through wrongCall and give status 2. needsGuiApplication examines the
 * same command line on its own, without running anything.
 */
#include "CliCommands.h"

#include "AppInfo.h"
#include "CallHelp.h"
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

// One row of the table serves lookup, overview, help and dispatch, so a new row is enough for all
// four; needsGuiApplication names its commands separately. run receives only the words after the
// command and answers the exit status.
struct Subcommand {
    const char* name;
    const char* purpose; // its line in the overview
    const char* help;    // its own page: usage, arguments and options with their defaults
    int (*run)(const QStringList& args);
};

// In the order the overview lists them.
const Subcommand kSubcommands[] = {
    {"info", "what a .album project file holds, as one JSON document", kInfoHelp, runInfo},
    {"export", "the album as image files or one PDF, as the window exports it", kExportHelp, runExport},
    {"proof", "the album uploaded to the online proof service", kProofHelp, runProof},
    {"rendition", "thumbnails and display copies of photos, one JSON line per file", kRenditionHelp, runRendition},
    {"layout", "the layout engine's proposals for photo shapes, as JSON", kLayoutHelp, runLayout},
    {"invoke", "requests to the host's command bus, one JSON line per request", kInvokeHelp, runInvoke},
};

// Matches the whole name, case included, and answers null for an unknown one. The pointer leads
// into the constant table, so it stays valid.
const Subcommand* findSubcommand(const QString& name)
{
    for (const Subcommand& subcommand : kSubcommands)
        if (name == QLatin1String(subcommand.name))
            return &subcommand;
    return nullptr;
}

void printOverview()
{
    std::fputs("usage: quillory-cli [--profile DIR] COMMAND [arguments]\n"
               "       quillory-cli COMMAND --help\n"
               "       quillory-cli help [COMMAND]\n"
               "       quillory-cli --version\n"
               "\n"
               "Scripting and batch work over the same code the Quillory window runs.\n"
               "\n"
               "commands:\n",
               stdout);
    // Names are padded to 10 characters so that the purposes line up; a longer name would push its
    // purpose out of the column.
    for (const Subcommand& subcommand : kSubcommands)
        std::printf("  %-10s %s\n", subcommand.name, subcommand.purpose);
    std::fputs("\n"
               "options:\n"
               "  --profile DIR  keep settings, projects and the rendition cache under DIR (default:\n"
               "                 the QUILLORY_PROFILE folder, else the system's usual per-user folders)\n"
               "  --version      print the name and version\n"
               "  -h, --help     print this overview; COMMAND --help prints that command's page\n",
               stdout);
}

// `help [COMMAND]`, `--help [COMMAND]`: the overview or one command's page.
int runHelp(const QStringList& args)
{
    if (args.isEmpty()) {
        printOverview();
        return 0;
    }
    // Only one command can be named: "help info export" is refused with "export" as the unexpected
    // word.
    if (args.size() > 1)
        return wrongCall(QStringLiteral("quillory-cli help: unexpected argument: %1").arg(args[1]));
    const Subcommand* subcommand = findSubcommand(args[0]);
    if (!subcommand)
        return wrongCall(QStringLiteral("quillory-cli: unknown command \"%1\"").arg(args[0]));
    printHelp(subcommand->help);
    return 0;
}

// The bare word "help" counts only in the command's place; among a subcommand's own words
// asksForHelp looks for the dashed forms alone, so "help" can be an ordinary argument there.
bool isHelpCommand(const QString& word)
{
    return word == QLatin1String("help") || isHelpWord(word);
}

} // namespace

// Works on the command line with a leading --profile still in it. "export" is therefore accepted
// up to index 3: at 1 when it comes first, at 2 after "--profile=DIR", at 3 after "--profile DIR".
bool needsGuiApplication(const QStringList& arguments)
{
    // Help pages are text only.
    if ((arguments.size() > 1 && isHelpCommand(arguments[1])) || asksForHelp(arguments.mid(1)))
        return false;
    // Exports and proofs draw text (photo numbers, cover titles), which needs the font database.
    for (const QString& drawing : {QStringLiteral("export"), QStringLiteral("proof")})
        if (arguments.size() > 1 && arguments.indexOf(drawing) >= 1 && arguments.indexOf(drawing) <= 3)
            return true;
    const int invoke = arguments.indexOf(QStringLiteral("invoke"));
    if (invoke < 1)
        return false;
    static const QStringList guiCommands{QStringLiteral("list_system_fonts"), QStringLiteral("sample_screen_color")};
    // Requests may stand on the command line or in the --script file, so both texts are gathered
    // and searched for the names. A script that cannot be opened adds nothing here.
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
    // Catches a --profile without a value before Profile::fromArguments reads the list: either
    // "--profile=" with nothing behind it, or "--profile" as the last word.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--profile=") || (argument == QLatin1String("--profile") && arguments.last() == argument))
            return wrongCall(QStringLiteral("quillory-cli: --profile needs a folder"));
    }
    Profile::setCurrent(Profile::fromArguments(arguments));
    if (arguments.size() < 2)
        return wrongCall(QStringLiteral("quillory-cli: no command given"));
    const QString command = arguments[1];
    const QStringList rest = arguments.mid(2);
    // Help and version are answered before the profile folder is checked, so they work even when
    // the profile names a file.
    if (isHelpCommand(command))
        return runHelp(rest);
    if (command == QLatin1String("--version")) {
        std::printf("%s %s\n", qPrintable(appinfo::productName()), qPrintable(appinfo::version()));
        return 0;
    }
    const Subcommand* subcommand = findSubcommand(command);
    if (!subcommand) {
        // Only the wording differs: "--foo" is reported as an unknown option, "foo" as an unknown
        // command, both with status 2.
        if (command.startsWith(QLatin1Char('-')))
            return wrongCall(QStringLiteral("quillory-cli: unknown option \"%1\"").arg(command));
        return wrongCall(QStringLiteral("quillory-cli: unknown command \"%1\"").arg(command));
    }
    if (asksForHelp(rest)) {
        printHelp(subcommand->help);
        return 0;
    }
    // A profile that names a file is the profile's fault, not that of the photo or project
    // that would fail to be cached or stored under it.
    if (const QFileInfo profile(Profile::current().folder()); Profile::current().isIsolated() && profile.exists() && !profile.isDir())
        return wrongCall(QStringLiteral("quillory-cli: the profile %1 is not a folder").arg(Profile::current().folder()));
    // A profile folder that does not exist yet gets this far; only an existing path that is not a
    // folder is refused.
    return subcommand->run(rest);
}

} // namespace quillory::cli
