#pragma once
// The rendition service behind the bus commands import_renditions (a file by path, kept in
// a disk cache) and import_renditions_from_bytes (bytes sent by the caller, not cached).
// Every function is thread-safe and holds no state between calls; each runs on a thread of
// the blocking pool.

#include <QByteArray>
#include <QString>

#include <optional>

namespace quillory::imaging {

// A packed Rendition record, or the text of what failed.
struct RenditionResult {
    QByteArray bytes;
    QString error;
    // The image's data ended early (a file cut short): the copies show what arrived, the
    // rest filled in. Not part of the record; such renditions are never cached, so every
    // request for one decodes the file again and can say so.
    bool truncated = false;
    bool ok() const { return error.isEmpty(); }
};

inline constexpr quint32 DefaultThumbMax = 400;    // header x-thumb-max when absent or invalid
inline constexpr quint32 DefaultDisplayMax = 1600; // header x-display-max when absent or invalid
inline constexpr int DisplayJpegQuality = 87;
// The answer header of a rendition command whose image data ended early (value "1"). The
// record itself keeps its fixed form, so readers that do not look for the header read it
// as before.
inline constexpr char TruncatedHeader[] = "x-image-truncated";
inline constexpr int ThumbnailJpegQuality = 82;

// A maximum carried in a header: used when present, made of tab or visible ASCII
// characters, and an unsigned 32-bit decimal (optional leading '+', digits only, no
// overflow); otherwise `fallback`.
quint32 parseMaxHeader(const std::optional<QByteArray>& value, quint32 fallback);

// The thumbnail (longest side at most thumbMax) and, when displayMax > 0, the display copy
// (longest side at most displayMax) of an image file's bytes, upright, in sRGB, packed.
// `sourceName` names the file in the log line about a colour profile that is ignored.
RenditionResult makeRendition(const QByteArray& source, quint32 thumbMax, quint32 displayMax, const QByteArray& sourceName = {});

// makeRendition for the file at `path`, served from and stored into `cacheFolder` (created
// when missing). A truncated rendition is answered but not stored.
RenditionResult importRenditionsFromPath(const QString& path, quint32 thumbMax, quint32 displayMax, const QString& cacheFolder);

} // namespace quillory::imaging
