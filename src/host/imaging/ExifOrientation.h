#pragma once
// The EXIF orientation of a photo (tag 274 of the primary image, values 1 to 8), read from
// any container Exiv2 understands, and the turn or mirror that makes the pixels upright.

#include <QByteArray>
#include <QImage>

namespace quillory::imaging {

// 1 when the data, the tag or its value is missing or invalid. Never throws, never logs.
int readExifOrientation(const QByteArray& bytes);

// Applies orientation `orientation` to `image`: 2 mirror left-right, 3 rotate 180°, 4 mirror
// top-bottom, 5 transpose, 6 rotate 90° clockwise, 7 transverse, 8 rotate 270° clockwise;
// other values answer the image unchanged. Works on 1-, 3- and 4-byte pixel formats.
QImage applyExifOrientation(const QImage& image, int orientation);

} // namespace quillory::imaging
