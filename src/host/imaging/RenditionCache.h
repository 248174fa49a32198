#pragma once
// Naming of rendition cache entries. An entry is the file "<key as 16 lower-case hex
// digits>.bin" in the cache folder, holding exactly the Rendition record made for that key;
// the key changes with the file's path, length and modification time and with the maxima.

#include <QByteArray>
#include <QString>

namespace quillory::imaging {

// The identity of a source file as the key sees it.
struct SourceStamp {
    QByteArray canonicalPath; // the path's bytes as the file system names them
    quint64 length = 0;
    quint64 modifiedNanos = 0; // since 1970-01-01 UTC; 0 for earlier times
};

// SipHash-1-3 (both key halves zero) of: "renditions-v3", 0xFF; the path bytes, 0xFF; the
// length (u64); the modification time (u128); thumbMax (u32); displayMax (u32); all
// integers little-endian. Changing the leading text abandons every existing entry.
quint64 renditionCacheKey(const SourceStamp& source, quint32 thumbMax, quint32 displayMax);

QString renditionEntryName(quint64 key);

// "<key>.<pid>-<n>.tmp": a name no other writer in any process uses at the same time, so two
// requests for one key never write into the same file.
QString renditionTemporaryName(quint64 key);

} // namespace quillory::imaging
