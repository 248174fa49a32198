#pragma once
// The EXIF orientation of a photo (tag 274 of the primary image, values 1 to 8), read from
// any container Exiv2 understands, and the turn or mirror that makes the pixels upright.

#include "imaging/PixelBuffer.h"

#include <QByteArray>

namespace quillory::imaging {

// 1 when the data, the tag or its value is missing or invalid, and for HEIF files with rotation
// or mirroring properties, which their decoder applies. Never throws, never logs.
int readExifOrientation(const QByteArray& bytes);

// The reading itself is Exiv2's, in quillory-host-exif (exif/Exiv2Orientation.h): linking that
// library installs it; a program that keeps Exiv2 out of its start-up names a loader that
// brings it in the first time an orientation is read. Without either, every photo is upright.
using ExifOrientationReading = int (*)(const QByteArray& bytes);
void installExifOrientationReading(ExifOrientationReading read);
using ExifOrientationLoader = ExifOrientationReading (*)();
void setExifOrientationLoader(ExifOrientationLoader load);

// True for the orientations that turn or mirror (2 to 8); 5 to 8 also swap width and height.
bool turnsOrMirrors(int orientation);

// Applies orientation `orientation` to `pixels`: 2 mirror left-right, 3 rotate 180°, 4 mirror
// top-bottom, 5 transpose, 6 rotate 90° clockwise, 7 transverse, 8 rotate 270° clockwise.
// Answers a new buffer of the same layout, null when its memory cannot be had; for other
// values, a copy.
PixelBuffer applyExifOrientation(const PixelView& pixels, int orientation);

// The same for pixels of `bytesPerPixel` (1, 3 or 4) bytes in any container: `source` of
// `size` rows `sourceStride` apart into `target`, whose size is `size` transposed for
// orientations 5 to 8. Orientation must be 2 to 8.
void orientPixels(const std::uint8_t* source, QSize size, qsizetype sourceStride, int bytesPerPixel, std::uint8_t* target,
                  qsizetype targetStride, int orientation);

} // namespace quillory::imaging
