/*
 * Picks a container format from a file's first bytes, walks that format's segments, chunks or
 * tags, and returns the colour profile found there, or a reason why one that is announced cannot
 * be used. readEmbeddedIccProfile chooses the walker, and the size cap is applied to whatever
 * comes back. The walkers share no state: each moves an offset through the same view and stops
 * quietly where a length would run past the end. A file without a profile gives empty bytes and an
 * empty problem, which is not a failure.
 */
#include "imaging/IccProfile.h"

#include "imaging/HeifRowReader.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <map>

namespace quillory::imaging {

namespace {

std::uint32_t bigEndian16(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 8) | p[1];
}

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::uint32_t littleEndian32(const std::uint8_t* p)
{
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
}

// A file too short for the text answers false. The comparison is by length and not by terminator,
// so signatures with a NUL inside, such as the TIFF ones, are compared whole.
bool startsWith(QByteArrayView file, qsizetype at, const char* text, qsizetype length)
{
    return at >= 0 && at + length <= file.size() && std::memcmp(file.data() + at, text, size_t(length)) == 0;
}

// Does no range check: the caller has to know that the bytes it reads lie inside the file.
const std::uint8_t* bytesAt(QByteArrayView file, qsizetype at)
{
    return reinterpret_cast<const std::uint8_t*>(file.data()) + at;
}

// The APP2 segments before the first scan, each "ICC_PROFILE\0", its number (from 1) and the
// count of segments, then its piece of the profile.
EmbeddedIccProfile jpegProfile(QByteArrayView file)
{
    // sizeof counts the terminating NUL, so the 12 bytes compared below include the one that ends
    // the signature in the file.
    constexpr char kSignature[] = "ICC_PROFILE";
    constexpr qsizetype kPreamble = 14; // signature with its NUL, number, count
    // Keyed by segment number, so walking the map joins the pieces in sequence even when the file
    // stores them in another order. The views point into the file, and nothing is copied until the
    // join.
    std::map<int, QByteArrayView> pieces;
    int count = 0;
    bool mismatched = false;
    qsizetype pos = 2;
    while (pos + 4 <= file.size()) {
        const std::uint8_t* at = bytesAt(file, pos);
        if (at[0] != 0xFF)
            break;
        const std::uint8_t marker = at[1];
        // Moving by one byte lets the last 0xFF of a run be read as the start of the marker.
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { // markers without a length
            pos += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // the scan or the end: no more headers
            break;
        // The length counts its own two bytes but not the marker's. A length of 16 leaves 14 bytes
        // of data, just enough for the preamble with an empty piece, and the next marker is 18
        // bytes after this one.
        const qsizetype length = bigEndian16(at + 2);
        if (length < 2 || pos + 2 + length > file.size())
            break;
        const qsizetype data = pos + 4;
        const qsizetype dataLength = length - 2;
        if (marker == 0xE2 && dataLength >= kPreamble && startsWith(file, data, kSignature, sizeof kSignature)) {
            const int number = bytesAt(file, data)[12];
            const int total = bytesAt(file, data)[13];
            if (count != 0 && total != count)
                mismatched = true;
            count = total;
            if (number < 1 || number > total || pieces.count(number))
                mismatched = true;
            else
                pieces.emplace(number, file.sliced(data + kPreamble, dataLength - kPreamble));
        }
        pos += 2 + length;
    }
    // A lone segment with a bad number leaves no pieces but sets mismatched, so it goes on to be
    // reported and is not taken for a file without a profile.
    if (pieces.empty() && !mismatched)
        return {};
    // The numbers kept are distinct and between 1 and the total, so having as many pieces as the
    // total means none is missing. Pieces 1 and 3 of 3 give a size of 2 and are refused.
    if (mismatched || int(pieces.size()) != count)
        return {{}, "the JPEG's ICC_PROFILE segments are incomplete or out of order"};
    QByteArray joined;
    for (const auto& [number, piece] : pieces)
        joined.append(piece);
    return {joined, {}};
}

// zlib data inflated, up to MaxIccProfileBytes.
QByteArray inflated(QByteArrayView compressed, bool& ok)
{
    z_stream stream{};
    ok = false;
    if (inflateInit(&stream) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = uInt(compressed.size());
    QByteArray out;
    int status = Z_OK;
    // The buffer grows from 4096 bytes by doubling, up to the cap. Data that stops early makes
    // inflate report that it can go no further, which ends the loop without Z_STREAM_END.
    while (status == Z_OK) {
        const qsizetype used = out.size();
        if (used >= MaxIccProfileBytes)
            break;
        out.resize(std::min<qsizetype>(MaxIccProfileBytes, std::max<qsizetype>(4096, used * 2)));
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        stream.avail_out = uInt(out.size() - used);
        status = inflate(&stream, Z_NO_FLUSH);
        // Trimmed to what inflate produced, so that the size is the write position of the next
        // round.
        out.resize(out.size() - qsizetype(stream.avail_out));
    }
    inflateEnd(&stream);
    // Only a stream that reached its end counts. One cut short, damaged or still going at the cap
    // gives an empty result.
    ok = status == Z_STREAM_END;
    return ok ? out : QByteArray();
}

// The iCCP chunk before the image data: a name of 1 to 79 bytes, NUL, method 0 (zlib), data.
EmbeddedIccProfile pngProfile(QByteArrayView file)
{
    qsizetype pos = 8;
    // A chunk takes 12 bytes besides its data: length, type and checksum, four each. The checksum
    // is stepped over, not verified.
    while (pos + 12 <= file.size()) {
        const qsizetype length = bigEndian32(bytesAt(file, pos));
        if (length > file.size() - pos - 12)
            break;
        const QByteArrayView type = file.sliced(pos + 4, 4);
        const QByteArrayView data = file.sliced(pos + 8, length);
        if (type == "IDAT" || type == "IEND")
            break;
        if (type == "iCCP") {
            // The position of the NUL is also the length of the name. With a name of 4 bytes the
            // NUL is at 4, the method at 5 and the compressed data starts at 6.
            const qsizetype nul = data.indexOf('\0');
            if (nul < 1 || nul > 79 || nul + 2 > data.size() || data[nul + 1] != 0)
                return {{}, "the PNG's iCCP chunk is malformed"};
            bool ok = false;
            QByteArray profile = inflated(data.sliced(nul + 2), ok);
            if (!ok)
                return {{}, "the PNG's iCCP chunk does not inflate"};
            return {profile, {}};
        }
        pos += 12 + length;
    }
    return {};
}

// The ICCP chunk of an extended WebP file.
EmbeddedIccProfile webpProfile(QByteArrayView file)
{
    qsizetype pos = 12;
    while (pos + 8 <= file.size()) {
        const qsizetype length = littleEndian32(bytesAt(file, pos + 4));
        if (length > file.size() - pos - 8)
            break;
        if (file.sliced(pos, 4) == "ICCP")
            return {file.sliced(pos + 8, length).toByteArray(), {}};
        // Chunks are padded to an even length that the stored length leaves out: one of 5 bytes
        // moves the position by 8 + 5 + 1 = 14.
        pos += 8 + length + (length & 1);
    }
    return {};
}

// Tag 34675 of the first image directory.
EmbeddedIccProfile tiffProfile(QByteArrayView file)
{
    const bool little = file[0] == 'I';
    const auto u16 = [&](qsizetype at) {
        const std::uint8_t* p = bytesAt(file, at);
        return little ? std::uint32_t(p[0] | (p[1] << 8)) : bigEndian16(p);
    };
    const auto u32 = [&](qsizetype at) { return little ? littleEndian32(bytesAt(file, at)) : bigEndian32(bytesAt(file, at)); };
    const qsizetype directory = u32(4);
    // An offset below 8 would lie inside the header, and the two bytes of the entry count must
    // still fit in the file.
    if (directory < 8 || directory > file.size() - 2)
        return {};
    const qsizetype entries = u16(directory);
    for (qsizetype i = 0; i < entries; ++i) {
        const qsizetype entry = directory + 2 + i * 12;
        if (entry + 12 > file.size())
            break;
        if (u16(entry) != 34675)
            continue;
        const qsizetype length = u32(entry + 4);
        // TIFF keeps a value of up to four bytes in the entry itself, and otherwise an offset to
        // it. The entry's field type is not read: the count is taken as a number of bytes.
        const qsizetype offset = length <= 4 ? entry + 8 : qsizetype(u32(entry + 8));
        // The offset is compared with the file size first, so the subtraction that follows cannot
        // go negative.
        if (length > MaxIccProfileBytes || offset < 0 || offset > file.size() || length > file.size() - offset)
            return {{}, "the TIFF's ICC profile tag points outside the file"};
        return {file.sliced(offset, length).toByteArray(), {}};
    }
    return {};
}

} // namespace

EmbeddedIccProfile readEmbeddedIccProfile(QByteArrayView file)
{
    EmbeddedIccProfile found;
    if (startsWith(file, 0, "\xFF\xD8", 2))
        found = jpegProfile(file);
    else if (startsWith(file, 0, "\x89PNG\r\n\x1A\n", 8))
        found = pngProfile(file);
    else if (startsWith(file, 0, "RIFF", 4) && startsWith(file, 8, "WEBP", 4))
        found = webpProfile(file);
    else if (startsWith(file, 0, "II*\0", 4) || startsWith(file, 0, "MM\0*", 4))
        found = tiffProfile(file);
    else if (looksLikeHeif(file))
        found.bytes = heifIccProfile(file);
    // webpProfile copies a chunk of whatever length fits in the file, so the cap has to be applied
    // here as well.
    if (found.bytes.size() > MaxIccProfileBytes)
        return {{}, "the ICC profile is too large"};
    return found;
}

} // namespace quillory::imaging
