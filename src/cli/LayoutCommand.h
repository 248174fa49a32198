#pragma once
// quillory-cli layout: the layout engine's proposals for a list of photo shapes, printed as
// one JSON document, for scripts and for checking the engine by hand. Standard C++ only:
// the tool runs it without loading Qt.

#include "CommandPages.h"

namespace quillory::cli {

// `args` are the words after "layout". Answers 0, or 2 after a one-line error on a bad
// argument.
int runLayout(const Words& args);

} // namespace quillory::cli
