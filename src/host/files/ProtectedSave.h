#pragma once
// A project file being saved. The bytes go to a temporary file beside the destination,
// which replaces the destination only when the save completes; a save that fails part way
// or is abandoned leaves an existing file's previous contents untouched.

#include "files/NativeFile.h"

#include <QString>

#include <memory>

namespace quillory {

class ProtectedSave {
public:
    // Checks that the destination can be written (creating it empty when missing) and opens
    // the temporary file. The system error text on failure.
    static std::unique_ptr<ProtectedSave> begin(const QString& destination, QString* error);
    ~ProtectedSave();

    // Appends bytes; a failure marks the save as failed.
    QString write(const char* data, qint64 length);
    // Replaces the destination with the written bytes. After a failed write nothing is
    // saved: the temporary file is removed, the destination keeps what it held, and the
    // answer is that write's error text, so the save is never reported as done.
    QString finish();
    // Drops the written bytes.
    void abandon();

    QString destination() const { return destination_; }

private:
    ProtectedSave() = default;

    QString destination_;
    QString temporary_;
    NativeFile file_;
    bool createdDestination_ = false;
    QString writeError_; // the first failed write's error text
};

} // namespace quillory
