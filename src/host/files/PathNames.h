#pragma once
// File-name rules shared by the save channel and the export writer: the last component of
// a path, a name's stem and extension, and free numbered names ("spread_1 (2).jpg").

#include <QString>

#include <optional>

namespace quillory {

// The last normal component of a path ('/' and '\' both separate); none for "", ".", ".."
// or a path ending in "..".
std::optional<QString> lastPathComponent(const QString& path);

struct StemAndExtension {
    QString stem;
    std::optional<QString> extension;
};
// Splits at the last "."; a name whose only "." is its first character, and "..", have no
// extension and are their own stem.
StemAndExtension splitExtension(const QString& name);

// "{stem} ({n}).{ext}", or "{stem} ({n})" without an extension; an empty stem is "file".
QString numberedName(const QString& name, int n);

} // namespace quillory
