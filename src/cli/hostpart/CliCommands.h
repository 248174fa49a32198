#pragma once
// Dispatch of quillory-cli subcommands in the tool's parts (the commands over Qt): the same
// words as the executable answers alone (CommandPages.h), and every command.

#include <QStringList>

namespace quillory::cli {

// The commands that draw. The drawing part runs them; the host part hands them over to it.
struct DrawingCommands {
    int (*exportAlbum)(const QStringList& args);
    int (*proof)(const QStringList& args);
    int (*preflight)(const QStringList& args);
};

// The words of the call as the system gave them, each read as by pathFromSystem.
QStringList callArguments(int argc, char** argv);

// Runs the subcommand named by arguments[1]; answers the process exit status.
int run(QStringList arguments, const DrawingCommands& drawing);

} // namespace quillory::cli
