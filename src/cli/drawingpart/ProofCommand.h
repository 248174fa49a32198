#pragma once
// quillory-cli proof: the album uploaded as an online proof, headless.

#include <QStringList>

namespace quillory::cli {

// `args` are the words after "proof". Answers 0; 1 after a failure's text on standard error;
// 2 for a wrong call.
int runProof(const QStringList& args);

} // namespace quillory::cli
