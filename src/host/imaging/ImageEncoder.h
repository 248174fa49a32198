#pragma once
// Encodes rendition copies: baseline JPEG (libjpeg-turbo, 4:4:4, the standard quantisation
// tables scaled by quality), written row by row as the rows arrive, and 8-bit RGBA PNG
// (fast compression, adaptive row filters).

#include "imaging/RowSink.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace quillory::imaging {

struct EncodedImage {
    QByteArray bytes;
    QString error;
};

// Takes the rows of a picture of `size` in any layout (grey is written as colour, alpha is
// dropped) and encodes them as they come.
class JpegRowEncoder final : public RowSink {
public:
    JpegRowEncoder(QSize size, PixelLayout layout, int quality);
    ~JpegRowEncoder() override;
    void takeRow(const std::uint8_t* row) override;
    // The encoded file once every row has arrived, else the error text.
    EncodedImage finish();

private:
    struct Compressor;
    std::unique_ptr<Compressor> compressor_;
};

// Grey, RGBX or any other format (converted to RGBX, alpha dropped).
EncodedImage encodeJpeg(const QImage& image, int quality);

// Written as 8-bit RGBA whatever the image's format.
EncodedImage encodePng(const QImage& image);

} // namespace quillory::imaging
