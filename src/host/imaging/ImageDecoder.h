#pragma once
// Decodes photo bytes into 8-bit pixels for the rendition maker. JPEG files are decoded by
// libjpeg-turbo at the smallest DCT scale that still covers the requested size; everything
// else (and any JPEG that route cannot take) is decoded at full size by Qt's image readers,
// which recognise the format from the content; only JPEG, PNG, WebP, TIFF, GIF and BMP are
// accepted.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace quillory::imaging {

// Images with more pixels than this are refused before their pixels are allocated. Fuzzing
// builds lower it so that a forged header cannot make every run allocate gigabytes.
#ifndef QUILLORY_MAX_SOURCE_PIXELS
#define QUILLORY_MAX_SOURCE_PIXELS 250000000
#endif
inline constexpr quint64 MaxSourcePixels = QUILLORY_MAX_SOURCE_PIXELS;

struct DecodedImage {
    // Format_Grayscale8, Format_RGB888 or Format_RGBA8888 (straight alpha); null on failure.
    QImage image;
    QString error;
    bool hasAlpha() const { return image.hasAlphaChannel(); }
};

// The requested longest side of a decode: `target` with 0 read as 1 and values above 65535
// read as 65535.
quint32 clampDecodeTarget(quint32 target);

// The DCT scale, in eighths (1, 2, 4 or 8), at which a width × height JPEG is decoded so that
// one side still reaches `target`.
int jpegScaleEighths(quint32 width, quint32 height, quint32 target);

// `target` is the longest side the caller will resize to (the larger of its maxima).
DecodedImage decodeImage(const QByteArray& bytes, quint32 target);

} // namespace quillory::imaging
