#pragma once
// Dispatch of quillory-cli subcommands.

#include <QStringList>

namespace quillory::cli {

// True when the command line asks for something that needs a GUI application: an export
// (text is drawn), or the font list or a screen sample through `invoke`.
bool needsGuiApplication(const QStringList& arguments);

// Runs the subcommand named by arguments[1]; answers the process exit status.
int run(QStringList arguments);

} // namespace quillory::cli
