#pragma once
// Encodes rendition copies: baseline JPEG (libjpeg-turbo, 4:4:4, the standard quantisation
// tables scaled by quality) and 8-bit RGBA PNG (fast compression, adaptive row filters).

#include <QByteArray>
#include <QImage>
#include <QString>

namespace quillory::imaging {

struct EncodedImage {
    QByteArray bytes;
    QString error;
};

// Grey, RGB888 or any other format (converted to RGB, alpha dropped).
EncodedImage encodeJpeg(const QImage& image, int quality);

// Written as 8-bit RGBA whatever the image's format.
EncodedImage encodePng(const QImage& image);

} // namespace quillory::imaging
