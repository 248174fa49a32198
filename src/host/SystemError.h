#pragma once
// Texts of operating-system failures in the form the front end shows and matches:
// the system's message followed by " (os error N)".

#include <QString>

namespace quillory {

QString osErrorText(int code);
// The text of the calling thread's last error (errno).
QString lastOsErrorText();

} // namespace quillory
