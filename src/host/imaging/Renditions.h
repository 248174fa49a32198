#pragma once
// Reduced copies of photos: a thumbnail and an optional display copy, oriented upright and
// packed into one binary record, made from bytes or from a file through the disk cache.

#include <QByteArray>
#include <QString>

#include <optional>

namespace quillory::imaging {

struct RenditionResult {
    QByteArray bytes;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// A maximum from a request header: present, readable, an optional '+' then decimal digits
// that fit 32 bits; otherwise `fallback`.
quint32 parseMaxHeader(const std::optional<QByteArray>& value, quint32 fallback);

RenditionResult makeRendition(const QByteArray& source, quint32 thumbMax, quint32 displayMax);

RenditionResult importRenditionsFromPath(const QString& path, quint32 thumbMax, quint32 displayMax,
                                         const QString& cacheFolder);

} // namespace quillory::imaging
