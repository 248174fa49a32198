#pragma once
// quillory-cli preflight: the album's print check, headless, as JSON.

#include <QStringList>

namespace quillory::cli {

// `args` are the words after "preflight". Answers 0 when nothing is an error; 1 when the
// check finds an error or the file cannot be read; 2 for a wrong call.
int runPreflight(const QStringList& args);

} // namespace quillory::cli
