/*
 * Splices an ICC profile into encoded JPEG or PNG bytes without touching the picture data. Both
 * entry points check the file's opening bytes, build the addition in a separate array and insert
 * it at one offset; when a check fails, the file comes back as it was.
 */
#include "output/ProfileEmbedding.h"

#include <array>
#include <cstdint>

namespace quillory {

namespace {

constexpr qsizetype kJpegProfilePiece = 65519; // 65,535 less the length, the tag and the counters
constexpr int kMostJpegPieces = 255;

// Highest byte first: 0x1234 in two bytes gives 0x12, 0x34.
void appendBigEndian(QByteArray& out, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// The CRC-32 that PNG asks for; its table is built once, on the first call.
std::uint32_t crc32(const QByteArray& bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (const char byte : bytes)
        c = table[(c ^ std::uint8_t(byte)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// Drops characters outside 0x20 to 0xff and collapses runs of spaces. It trims again after the
// cut, which may leave a space at the end.
QByteArray profileName(const QString& name)
{
    QByteArray latin;
    for (const QChar c : name.trimmed())
        if (c.unicode() >= 0x20 && c.unicode() <= 0xff && !(c == QLatin1Char(' ') && latin.endsWith(' ')))
            latin.append(char(c.unicode()));
    latin = latin.left(79).trimmed();
    return latin.isEmpty() ? QByteArrayLiteral("ICC profile") : latin;
}

} // namespace

QByteArray jpegWithIccProfile(QByteArray jpeg, const QByteArray& profile)
{
    if (profile.isEmpty() || jpeg.size() < 4 || std::uint8_t(jpeg[0]) != 0xff || std::uint8_t(jpeg[1]) != 0xd8)
        return jpeg;
    // Rounded up: 70,000 bytes make two pieces, 65,519 and 4,481. The count is stored in one byte,
    // hence the limit.
    const qsizetype count = (profile.size() + kJpegProfilePiece - 1) / kJpegProfilePiece;
    if (count > kMostJpegPieces)
        return jpeg;
    // After the JFIF segment when the file starts with one: readers expect APP0 first.
    qsizetype at = 2;
    // The length at bytes 4 and 5 includes itself, so a length of 16 ends the segment at 4 + 16 =
    // 20.
    if (std::uint8_t(jpeg[2]) == 0xff && std::uint8_t(jpeg[3]) == 0xe0 && jpeg.size() >= 6)
        at = 4 + ((qsizetype(std::uint8_t(jpeg[4])) << 8) | std::uint8_t(jpeg[5]));
    QByteArray segments;
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray piece = profile.mid(i * kJpegProfilePiece, kJpegProfilePiece);
        segments.append(char(0xff));
        segments.append(char(0xe2));
        appendBigEndian(segments, std::uint32_t(2 + 12 + 2 + piece.size()), 2);
        segments.append("ICC_PROFILE", 12); // with its terminating zero
        // Pieces are numbered from 1.
        segments.append(char(i + 1));
        segments.append(char(count));
        segments.append(piece);
    }
    jpeg.insert(at, segments);
    return jpeg;
}

QByteArray pngWithIccProfile(QByteArray png, const QByteArray& profile, const QString& name)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    constexpr qsizetype kHeaderEnd = 8 + 8 + 13 + 4; // signature, IHDR length and type, data, CRC
    if (profile.isEmpty() || png.size() < kHeaderEnd || !png.startsWith(signature) || png.mid(12, 4) != "IHDR")
        return png;
    // qCompress puts the length in front of the zlib stream.
    const QByteArray compressed = qCompress(profile, 9).mid(4);
    QByteArray typeAndData("iCCP");
    typeAndData.append(profileName(name));
    typeAndData.append('\0');
    typeAndData.append('\0'); // compression method 0: zlib
    typeAndData.append(compressed);
    QByteArray chunk;
    // The length leaves out the four type bytes, but the CRC covers them.
    appendBigEndian(chunk, std::uint32_t(typeAndData.size() - 4), 4);
    chunk.append(typeAndData);
    appendBigEndian(chunk, crc32(typeAndData), 4);
    // Directly after IHDR, because iCCP must precede the palette and the image data.
    png.insert(kHeaderEnd, chunk);
    return png;
}

} // namespace quillory
