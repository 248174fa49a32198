#pragma once
// The project file named on the window's command line, `quillory [--profile DIR] [FILE.album]`,
// which the window opens at start as "Open project file…" would.

#include <QString>
#include <QStringList>

#include <optional>

namespace quillory {

// The first argument after the program that is not an option (every argument after "--"
// counts as a file), as an absolute path; a file: URL gives its local path. None when the
// command line names no file. `arguments` no longer holds the options taken elsewhere
// (--profile DIR, Qt's own).
std::optional<QString> projectFileArgument(const QStringList& arguments);

} // namespace quillory
