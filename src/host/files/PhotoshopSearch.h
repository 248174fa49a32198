#pragma once
// Finds Adobe Photoshop in its usual installation roots.

#include <QString>
#include <QStringList>

#include <optional>

namespace quillory {

// The first folder directly inside a root, in the file system's listing order, whose name
// begins with "Adobe Photoshop" (case-sensitive) and which holds "Photoshop.exe" (on macOS,
// the application bundle named like the folder).
std::optional<QString> findPhotoshop(const QStringList& roots);

} // namespace quillory
