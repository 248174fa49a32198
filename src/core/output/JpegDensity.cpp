/*
 * Records a print resolution in JPEG bytes without decoding the image. stampJpegDpi first lets
 * patchJpegDensity overwrite the fields of a leading JFIF segment, and only when that reports
 * NeedsSegment does it insert the one built by jfifDensitySegment.
 */
#include "output/JpegDensity.h"

#include <cstring>

namespace quillory {

namespace {

void putBigEndian16(std::uint8_t* at, int value)
{
    // High byte first, low 16 bits only: 300 becomes 0x01 0x2C.
    at[0] = std::uint8_t((value >> 8) & 0xFF);
    at[1] = std::uint8_t(value & 0xFF);
}

} // namespace

std::array<std::uint8_t, kJfifSegmentSize> jfifDensitySegment(int dpi)
{
    std::array<std::uint8_t, kJfifSegmentSize> segment{0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F',  0x00,
                                                       0x01, 0x01, 0x01, 0,    0,   0,   0,   0x00, 0x00};
    putBigEndian16(&segment[12], dpi);
    putBigEndian16(&segment[14], dpi);
    return segment;
}

JpegDensityEdit patchJpegDensity(std::uint8_t* bytes, std::size_t size, int dpi)
{
    if (size < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return JpegDensityEdit::NotJpeg;
    // The comparison reads bytes 6 to 10, hence the minimum of 11; its fifth byte is the zero that
    // ends "JFIF".
    const bool jfifFirst = size >= 11 && bytes[2] == 0xFF && bytes[3] == 0xE0 && std::memcmp(bytes + 6, "JFIF", 5) == 0;
    if (!jfifFirst)
        return JpegDensityEdit::NeedsSegment;
    // Offsets 13 to 17: units, then the two densities. A file cut short inside them keeps
    // its length; only the bytes it has are set.
    std::uint8_t fields[5] = {1};
    putBigEndian16(fields + 1, dpi);
    putBigEndian16(fields + 3, dpi);
    for (std::size_t i = 0; i < 5 && 13 + i < size; ++i)
        bytes[13 + i] = fields[i];
    return JpegDensityEdit::Patched;
}

std::string stampJpegDpi(std::string bytes, std::string_view mediaType, int dpi)
{
    if (mediaType != "image/jpeg")
        return bytes;
    auto* data = reinterpret_cast<std::uint8_t*>(bytes.data());
    if (patchJpegDensity(data, bytes.size(), dpi) == JpegDensityEdit::NeedsSegment) {
        const auto segment = jfifDensitySegment(dpi);
        // Inserting may move the string's storage, so `data` must not be used after this.
        bytes.insert(2, reinterpret_cast<const char*>(segment.data()), segment.size());
    }
    return bytes;
}

} // namespace quillory
