#pragma once
// quillory-cli proof: the album uploaded as an online proof, headless.

#include <QStringList>

namespace quillory::cli {

int runProof(const QStringList& args);

} // namespace quillory::cli
