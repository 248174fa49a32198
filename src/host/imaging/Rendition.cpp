/*
 * Packs and reads the flat byte record that carries a thumbnail and an optional display copy.
 * Packing writes the fixed header fields at set offsets, and reading takes them back from the same
 * offsets, so the two must change together. Integers go through byte-wise helpers, which keeps the
 * format independent of the machine's byte order and alignment. The completeness check builds on
 * the header reader and compares lengths only, never the image bytes.
 */
#include "imaging/Rendition.h"

#include <algorithm>
#include <cstring>

namespace quillory::imaging {

namespace {
template <typename Unsigned>
void put(char* at, Unsigned value)
{
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i)
        at[i] = static_cast<char>(static_cast<unsigned char>(value >> (8 * i)));
}

template <typename Unsigned>
Unsigned get(const char* at)
{
    Unsigned value = 0;
    // Starts at the highest byte, so each shift makes room for the next lower one: bytes 34 12
    // give 0x12, then 0x1234.
    for (std::size_t i = sizeof(Unsigned); i-- > 0;)
        value = Unsigned(value << 8) | static_cast<unsigned char>(at[i]);
    return value;
}
} // namespace

QByteArray packRendition(const RenditionHeader& header, QByteArray thumbnail, QByteArray display)
{
    // Both lengths are read before the move below, which may empty the buffer it takes from.
    const qsizetype thumbLength = thumbnail.size();
    const qsizetype displayLength = display.size();
    // The last part moves up to its place at the end; the parts before it are written in
    // front of it.
    QByteArray& last = displayLength > 0 ? display : thumbnail;
    QByteArray record = std::move(last);
    const qsizetype tailLength = record.size();
    const qsizetype total = RenditionHeader::Size + thumbLength + displayLength;
    record.resize(total);
    char* out = record.data();
    // The ranges can overlap, hence memmove. With a 300-byte thumbnail and a 1000-byte display
    // copy the total is 1325, and the display bytes move from 0 to 325. This must come before the
    // header is written over the front.
    std::memmove(out + (total - tailLength), out, size_t(tailLength));
    put<quint32>(out + 0, header.width);
    put<quint32>(out + 4, header.height);
    put<quint32>(out + 8, quint32(thumbLength));
    put<quint32>(out + 12, quint32(displayLength));
    put<quint64>(out + 16, header.sourceLen);
    out[24] = static_cast<char>(header.format);
    // Without a display copy the thumbnail was itself the tail and is already in place at offset
    // 25.
    if (displayLength > 0)
        std::copy(thumbnail.cbegin(), thumbnail.cend(), out + RenditionHeader::Size);
    return record;
}

std::optional<RenditionHeader> readRenditionHeader(const QByteArray& record)
{
    if (record.size() < RenditionHeader::Size)
        return std::nullopt;
    const char* in = record.constData();
    RenditionHeader header;
    header.width = get<quint32>(in + 0);
    header.height = get<quint32>(in + 4);
    header.thumbLen = get<quint32>(in + 8);
    header.displayLen = get<quint32>(in + 12);
    header.sourceLen = get<quint64>(in + 16);
    header.format = static_cast<quint8>(in[24]);
    return header;
}

bool isCompleteRendition(const QByteArray& record)
{
    const auto header = readRenditionHeader(record);
    // The sum is made in 64 bits, so two large 32-bit lengths cannot wrap round to a matching
    // size.
    return header && quint64(RenditionHeader::Size) + header->thumbLen + header->displayLen == quint64(record.size());
}

} // namespace quillory::imaging
