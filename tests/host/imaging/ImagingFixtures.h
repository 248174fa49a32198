#pragma once
// Test images made on the fly: photo-like pixels, encoded files, EXIF orientation tags.

#include <QByteArray>
#include <QImage>

namespace quillory::imaging::testing {

// Smooth gradients with a little deterministic noise, in Format_RGB888; the top-left
// quadrant is red so turns and mirrors can be told apart.
QImage photoLikeImage(int width, int height);

QByteArray encodeWithQt(const QImage& image, const char* format, int quality = -1);

// A 4:2:0 JPEG written by libjpeg-turbo, like a camera's.
QByteArray cameraJpeg(const QImage& image, int quality = 92);

// The same picture as a progressive 4:2:0 JPEG.
QByteArray progressiveJpeg(const QImage& image);

// The pixels TurboJPEG's whole-image decoder gives for a JPEG at eighths / 8 of its size,
// as RGBX8888 (grey files too): the reference the strip decoder must match.
QImage wholeImageDecode(const QByteArray& jpeg, int eighths);

// A CMYK JPEG of the given size written with libjpeg.
QByteArray cmykJpeg(int width, int height);

// `file` with the EXIF orientation tag set to `orientation` (as a 16-bit value).
QByteArray withOrientation(const QByteArray& file, int orientation);

QImage decode(const QByteArray& bytes);

} // namespace quillory::imaging::testing
