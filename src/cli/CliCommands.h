#pragma once
// Dispatch of quillory-cli subcommands.

#include <QStringList>

namespace quillory::cli {

// Runs the subcommand named by arguments[1]; answers the process exit status.
int run(QStringList arguments);

} // namespace quillory::cli
