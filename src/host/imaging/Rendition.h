#pragma once
// The binary rendition record: a 25-byte little-endian header followed by the encoded
// thumbnail and, when one was made, the encoded display copy.

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace quillory::imaging {

struct RenditionHeader {
    static constexpr int Size = 25;

    quint32 width = 0; // of the display copy when made, else of the thumbnail
    quint32 height = 0;
    quint32 thumbLen = 0;
    quint32 displayLen = 0; // 0 when no display copy was made
    quint64 sourceLen = 0;  // byte length of the source image data
    quint8 format = 0;      // 1: both copies PNG, 0: both JPEG
};

enum RenditionFormat : quint8 { JpegCopies = 0, PngCopies = 1 };

// Header, thumbnail bytes, display bytes. The lengths in the header are taken from the
// buffers given; width, height, sourceLen and format from `header`. The record is built in
// the buffer of the last part when it is handed over (moved in) with room to spare, so the
// larger copy is not copied again.
QByteArray packRendition(const RenditionHeader& header, QByteArray thumbnail, QByteArray display);

// Reads the header of a record; nothing when fewer than 25 bytes are given.
std::optional<RenditionHeader> readRenditionHeader(const QByteArray& record);

// True when the record is a header whose two lengths account for exactly the bytes after it.
bool isCompleteRendition(const QByteArray& record);

} // namespace quillory::imaging
