#pragma once
// Paths as the operating system takes them: bytes. A path given on the command line or read
// from a folder need not be valid UTF-8; such bytes travel inside a QString as the
// code points U+DC80…U+DCFF (one per byte, as Python's "surrogateescape" does) and come back
// unchanged, so every existing file can be named and opened.

#include <QByteArray>
#include <QString>

#include <optional>

namespace quillory {

// The bytes of `path` for a system call. None for a path that holds a NUL character, which
// the system would cut short and so reach another file: `error` then reads as the system's
// own "Invalid argument" text.
std::optional<QByteArray> systemPath(const QString& path, QString* error = nullptr);

// A path the system gave (or the user typed), valid UTF-8 or not.
QString pathFromSystem(const QByteArray& bytes);

} // namespace quillory
