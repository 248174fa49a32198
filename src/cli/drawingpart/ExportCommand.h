#pragma once
// quillory-cli export: the album's export run, headless.

#include <QStringList>

namespace quillory::cli {

// `args` are the words after "export". Answers 0; 1 after a failure's text on standard error;
// 2 for a wrong call.
int runExport(const QStringList& args);

} // namespace quillory::cli
