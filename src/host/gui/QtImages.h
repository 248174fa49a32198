#pragma once
// The imaging code over QImage, for the parts of the program that draw: pixel buffers and
// views wrap to and from QImage without copying, and the decoder, resizer, orientation and
// encoders take and answer QImages.

#include "imaging/ImageEncoder.h"
#include "imaging/PixelBuffer.h"
#include "imaging/RowSink.h"

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace quillory::imaging {

// Pixels of a size; 0 for an invalid one.
quint64 pixelArea(QSize size);

QImage::Format imageFormatOf(PixelLayout layout);
// The layout of an image format; nothing for formats other than the four of the layouts.
std::optional<PixelLayout> layoutOf(QImage::Format format);

// The pixels of an image whose format has a layout; they stay the image's.
PixelView viewOf(const QImage& image);

// The buffer's pixels as an image of its layout's format, handed over without a copy; null
// for a null buffer.
QImage toQImage(PixelBuffer pixels);

// Hands an image's rows to `sink`; the image's format must be one of a layout.
void sendRows(const QImage& image, RowSink& sink);

struct DecodedImage {
    // Format_Grayscale8, Format_RGBX8888 or Format_RGBA8888 (straight alpha); null on
    // failure.
    QImage image;
    QString error;
    // The stored picture's size, before any scaling.
    QSize sourceSize;
    bool truncated = false;
    bool hasAlpha() const { return image.hasAlphaChannel(); }
};

// The whole picture at the scale RowDecoder reads it. `target` is the longest side the
// caller will resize to.
DecodedImage decodeImage(QByteArrayView bytes, quint32 target);

// applyExifOrientation (ExifOrientation.h) for 1-, 3- and 4-byte pixel formats; other formats
// are turned by Qt's transforms. Values other than 2 to 8 answer the image unchanged.
QImage applyExifOrientation(const QImage& image, int orientation);

// Resamples to exactly width × height with LanczosRowResizer. Takes Format_Grayscale8,
// Format_RGB888, Format_RGBX8888, Format_RGBA8888 and Format_RGBA8888_Premultiplied and
// answers the same format; other formats are filtered premultiplied and answered as
// RGBA8888. Answers a null image when memory runs out.
QImage resizeLanczos3(const QImage& image, int width, int height);

// resizeLanczos3 to fitWithin(image.size(), maxSide), or the image itself when it fits.
QImage resizeToFit(const QImage& image, quint32 maxSide);

// Grey, RGBX or any other format (converted to RGBX, alpha dropped).
EncodedImage encodeJpeg(const QImage& image, int quality);

// Written as 8-bit RGBA whatever the image's format, with the image's density.
EncodedImage encodePng(const QImage& image);

} // namespace quillory::imaging
