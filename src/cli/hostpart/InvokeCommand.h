#pragma once
// `quillory-cli invoke`: drives the host's command bus headlessly, one JSON line per request.

#include <QStringList>

namespace quillory::cli {

// args: the words after "invoke". Answers the exit status.
int runInvoke(const QStringList& args);

} // namespace quillory::cli
