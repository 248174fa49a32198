#pragma once
// Test images made on the fly: photo-like pixels, encoded files, EXIF orientation tags.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>

#include <optional>
#include <vector>

namespace quillory::imaging::testing {

// The display copy of a rendition made of `file` (a null image when it fails, with a test
// failure).
QImage renditionDisplayCopy(const QByteArray& file, quint32 thumbMax, quint32 displayMax);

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

// `jpeg` with its frame header claiming width × height pixels; the data stays as it was.
QByteArray jpegClaiming(QByteArray jpeg, int width, int height);

// `file` with the EXIF orientation tag set to `orientation` (as a 16-bit value).
QByteArray withOrientation(const QByteArray& file, int orientation);

QImage decode(const QByteArray& bytes);

// A PNG chunk: length, type, data and CRC. `claimedLength` replaces the length written.
QByteArray pngChunk(const char* type, const QByteArray& data, std::optional<quint32> claimedLength = std::nullopt);

// A PNG of width × height 16-bit RGBA pixels, all zero: a file of a few hundred bytes per
// megapixel.
QByteArray zeroRgba64Png(int width, int height);

// `image` as an 8-bit RGBA PNG with Adam7 interlacing, written by libpng.
QByteArray interlacedPng(const QImage& image);

// A GIF of one frame, written by giflib. `indexes` holds the frame's palette indexes, row by
// row, in the order shown (the writer interlaces them).
struct GifPicture {
    QSize screen;
    QRect frame;
    QList<QRgb> palette; // the global colour table: 2, 4, ... 256 entries
    int background = 0;
    int transparent = -1; // a palette index, or -1
    bool interlaced = false;
    std::vector<uchar> indexes;
};
QByteArray gifFile(const GifPicture& picture);

} // namespace quillory::imaging::testing
