#pragma once
// Detects "smart-square" pictures: a square picture padded with plain bars at both ends of its
// longer side, so that a centred square crop removes only the plain background.

#include <cstdint>

namespace quillory {

// `rgba` holds width × height pixels, 4 bytes each, rows top to bottom.
bool isSmartSquare(const std::uint8_t* rgba, int width, int height);

struct PixelSize {
    int width = 1;
    int height = 1;
};

// The size a picture is analysed at: at most 192 pixels on its longer side, each side rounded
// and at least 1 pixel.
PixelSize analysisSize(double naturalWidth, double naturalHeight);

} // namespace quillory
