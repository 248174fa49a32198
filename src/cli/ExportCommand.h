#pragma once
// quillory-cli export: the album's export run, headless.

#include <QStringList>

namespace quillory::cli {

int runExport(const QStringList& args);

} // namespace quillory::cli
