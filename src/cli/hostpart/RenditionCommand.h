#pragma once
// quillory-cli rendition: makes the rendition of image files through the same code as the
// bus commands and reports each one as a JSON line.

#include <QStringList>

namespace quillory::cli {

// `args` are the arguments after the subcommand name:
//   [--thumb N] [--display N] [--cache] [--jobs N] FILE... [--out DIR]
// Answers 0 when every file succeeded, 1 when any failed, 2 for bad arguments.
int runRendition(const QStringList& args);

} // namespace quillory::cli
