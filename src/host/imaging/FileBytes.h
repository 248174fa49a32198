#pragma once
// Whole-file reads and writes through the operating system's calls, so failures carry the
// system's own message in the form "<message> (os error N)".

#include <QByteArray>
#include <QString>

namespace quillory::imaging {

// `path` is in the file system's encoding (QFile::encodeName).
bool readFileBytes(const QByteArray& path, QByteArray& contents, QString& error);

// Creates or truncates the file, then writes every byte.
bool writeFileBytes(const QByteArray& path, const QByteArray& contents, QString& error);

} // namespace quillory::imaging
