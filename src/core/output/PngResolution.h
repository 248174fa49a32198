#pragma once
// Exported PNG files carry no resolution: encoders that always record one write it as a
// pHYs chunk, which is found here so that it can be cut out.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace quillory {

struct ByteRange {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// The whole pHYs chunk (length, type, data and CRC) of a PNG file, when it has one before
// its image data. Nothing for other bytes or a chunk list that runs past the end.
std::optional<ByteRange> pngResolutionChunk(const std::uint8_t* bytes, std::size_t size);

} // namespace quillory
