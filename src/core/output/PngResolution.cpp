/*
 * Walks a PNG's chunk list by its length fields and answers the byte range of the first pHYs
 * chunk, without decoding anything or checking a CRC. The walk stops at the first image data
 * chunk, so its cost does not grow with the picture.
 */
#include "output/PngResolution.h"

#include <cstring>

namespace quillory {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t bigEndian32(const std::uint8_t* at)
{
    return (std::uint32_t(at[0]) << 24) | (std::uint32_t(at[1]) << 16) | (std::uint32_t(at[2]) << 8) | std::uint32_t(at[3]);
}

} // namespace

std::optional<ByteRange> pngResolutionChunk(const std::uint8_t* bytes, std::size_t size)
{
    if (size < sizeof kSignature || std::memcmp(bytes, kSignature, sizeof kSignature) != 0)
        return std::nullopt;
    std::size_t at = sizeof kSignature;
    // Each chunk: 4 bytes of data length, 4 of type, the data, 4 of CRC.
    while (size - at >= 12) {
        const std::uint64_t length = bigEndian32(bytes + at);
        const std::uint64_t whole = length + 12;
        // A length field can be as large as 4294967295, so the sum is made in 64 bits and compared
        // with the bytes left. That keeps at within size, and size - at cannot wrap.
        if (whole > size - at)
            return std::nullopt;
        const std::uint8_t* type = bytes + at + 4;
        if (std::memcmp(type, "pHYs", 4) == 0)
            return ByteRange{at, std::size_t(whole)};
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            return std::nullopt;
        at += std::size_t(whole);
    }
    return std::nullopt;
}

} // namespace quillory
