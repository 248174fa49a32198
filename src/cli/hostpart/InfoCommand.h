#pragma once
// quillory-cli info: what a ".album" project file holds, as one JSON document.

#include <QStringList>

namespace quillory::cli {

// `args` are the words after "info": one file. Answers 0; 1 after "Invalid project file" (or
// the wrong-magic text) and the file's name on standard error; 2 for bad arguments.
int runInfo(const QStringList& args);

} // namespace quillory::cli
