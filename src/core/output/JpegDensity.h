#pragma once
// The print resolution recorded in an exported JPEG: the JFIF segment's density in dots per
// inch. A file that starts with a JFIF segment has it set in place; any other JPEG gets an
// 18-byte JFIF segment right after its start marker.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillory {

inline constexpr std::size_t kJfifSegmentSize = 18;

// A JFIF APP0 segment, version 1.1, units dots per inch, `dpi` × `dpi`, no thumbnail.
std::array<std::uint8_t, kJfifSegmentSize> jfifDensitySegment(int dpi);

enum class JpegDensityEdit {
    NotJpeg,      // the bytes do not start with 0xFF 0xD8: left alone
    Patched,      // the leading JFIF segment now says `dpi`
    NeedsSegment, // a JPEG without a leading JFIF segment: insert jfifDensitySegment at byte 2
};

// Sets the density of a leading JFIF segment in place.
JpegDensityEdit patchJpegDensity(std::uint8_t* bytes, std::size_t size, int dpi);

// The whole rule on a copy: bytes of another `mediaType` than "image/jpeg" come back unchanged.
std::string stampJpegDpi(std::string bytes, std::string_view mediaType, int dpi = 300);

} // namespace quillory
