#pragma once
// The host's three process-wide states, each behind its own lock. Commands hold a lock only
// for one short step and never hold two at once.

#include "files/NativeFile.h"
#include "files/ProtectedSave.h"

#include <QMutex>
#include <QString>

#include <memory>
#include <optional>

namespace quillory {

struct SaveFileState {
    QMutex mutex;
    std::unique_ptr<ProtectedSave> file;
};

struct ReadFileState {
    QMutex mutex;
    std::optional<NativeFile> file;
};

struct ExportDirState {
    QMutex mutex;
    std::optional<QString> folder;
};

struct HostStates {
    SaveFileState saveFile;
    ReadFileState readFile;
    ExportDirState exportDir;
};

} // namespace quillory
