/*
 * Turns the words of a call into one runner call and its exit status. callArguments decodes argv,
 * then run sets the profile, answers help and version itself, finds the command's page and calls
 * the runner of the same name. The profile is set before anything is dispatched, because the
 * runners read it through Profile::current(). The drawing commands are passed in as function
 * pointers, so this code serves whichever part supplies them.
 */
#include "CliCommands.h"

#include "CallHelp.h"
#include "InfoCommand.h"
#include "InvokeCommand.h"
#include "LayoutCommand.h"
#include "Profile.h"
#include "RenditionCommand.h"
#include "files/SystemPath.h"

#include <QFileInfo>

#include <cstdio>

namespace quillory::cli {

namespace {

// Adapts runLayout, which takes byte words, to the signature the runner table needs.
int runLayoutWords(const QStringList& args)
{
    return runLayout(systemWords(args));
}

// `help [COMMAND]`, `--help [COMMAND]`: the overview or one command's page.
int runHelp(const QStringList& args)
{
    if (args.isEmpty()) {
        printOverview();
        return 0;
    }
    if (args.size() > 1)
        return wrongCall(QStringLiteral("quillory-cli help: unexpected argument: %1").arg(args[1]));
    const CommandPage* page = findCommandPage(systemWord(args[0]));
    if (!page)
        return wrongCall(QStringLiteral("quillory-cli: unknown command \"%1\"").arg(args[0]));
    printHelp(page->help);
    return 0;
}

bool isHelpCommand(const QString& word)
{
    return word == QLatin1String("help") || isHelpWord(word);
}

} // namespace

// Keeps argv[0], which is why run looks for the command at index 1.
QStringList callArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << pathFromSystem(QByteArray(argv[i]));
    return arguments;
}

int run(QStringList arguments, const DrawingCommands& drawing)
{
    // Checked before the profile is built: `info a.album --profile` ends in a bare --profile and
    // answers 2.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--profile=") || (argument == QLatin1String("--profile") && arguments.last() == argument))
            return wrongCall(QStringLiteral("quillory-cli: --profile needs a folder"));
    }
    Profile::setCurrent(Profile::fromArguments(arguments));
    if (arguments.size() < 2)
        return wrongCall(QStringLiteral("quillory-cli: no command given"));
    const QString command = arguments[1];
    const QStringList rest = arguments.mid(2);
    if (isHelpCommand(command))
        return runHelp(rest);
    if (command == QLatin1String("--version")) {
        printVersion();
        return 0;
    }
    const CommandPage* page = findCommandPage(systemWord(command));
    if (!page) {
        if (command.startsWith(QLatin1Char('-')))
            return wrongCall(QStringLiteral("quillory-cli: unknown option \"%1\"").arg(command));
        return wrongCall(QStringLiteral("quillory-cli: unknown command \"%1\"").arg(command));
    }
    // Help for a command is answered before the profile folder is checked, so it still prints when
    // the profile is unusable.
    if (asksForHelp(rest)) {
        printHelp(page->help);
        return 0;
    }
    // A profile that names a file is the profile's fault, not that of the photo or project
    // that would fail to be cached or stored under it.
    if (const QFileInfo profile(Profile::current().folder());
        Profile::current().isIsolated() && profile.exists() && !profile.isDir())
        return wrongCall(QStringLiteral("quillory-cli: the profile %1 is not a folder").arg(Profile::current().folder()));
    using Runner = int (*)(const QStringList& args);
    // These names must equal the page names. A command that has a page but no entry here falls
    // through to the unknown command answer below.
    const std::pair<std::string_view, Runner> runners[] = {
        {"info", runInfo},           {"export", drawing.exportAlbum}, {"proof", drawing.proof}, {"preflight", drawing.preflight},
        {"rendition", runRendition}, {"layout", runLayoutWords},      {"invoke", runInvoke},
    };
    for (const auto& [name, runner] : runners)
        if (name == page->name)
            return runner(rest);
    return wrongCall(QStringLiteral("quillory-cli: unknown command \"%1\"").arg(command));
}

} // namespace quillory::cli
