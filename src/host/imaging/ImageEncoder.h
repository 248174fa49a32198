#pragma once
// Encodes rendition copies: baseline JPEG (libjpeg-turbo, 4:4:4, the standard quantisation
// tables scaled by quality), written row by row as the rows arrive, and 8-bit RGBA PNG
// (libpng, fast compression, adaptive row filters).

#include "imaging/RowSink.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <memory>

namespace quillory::imaging {

struct EncodedImage {
    QByteArray bytes;
    QString error;
};

// How a JPEG is written beyond its quality. Renditions keep the defaults (the fast DCT suits
// small copies); print files take the accurate DCT, whose difference shows at the top
// qualities, and record their density.
struct JpegSettings {
    int quality = 90;
    bool accurateDct = false;
    int dotsPerInch = 0; // 0 records no density
    // Rows are Qt's 32-bit words (Format_RGB32 / ARGB32), read as they lie in memory; the
    // layout is then not used.
    bool qtPixelWords = false;
};

// Takes the rows of a picture of `size` in any layout (grey is written as colour, alpha is
// dropped) and encodes them as they come.
class JpegRowEncoder final : public RowSink {
public:
    JpegRowEncoder(QSize size, PixelLayout layout, int quality);
    JpegRowEncoder(QSize size, PixelLayout layout, const JpegSettings& settings);
    ~JpegRowEncoder() override;
    void takeRow(const std::uint8_t* row) override;
    // The encoded file once every row has arrived, else the error text.
    EncodedImage finish();

private:
    struct Compressor;
    std::unique_ptr<Compressor> compressor_;
};

// Grey, RGBX or RGBA (alpha dropped); premultiplied pixels are not taken.
EncodedImage encodeJpeg(const PixelView& pixels, int quality);

// The density a PNG records (its pHYs chunk), in dots per metre; none when both are 0.
struct PngDensity {
    int dotsPerMeterX = 0;
    int dotsPerMeterY = 0;
};

// The density Qt stamps on the pictures it makes (and so wrote into every PNG before these
// copies were written here): the primary screen's in a GUI application, 100 dpi otherwise.
PngDensity newImageDensity();

// RGBA pixels (straight alpha) as an 8-bit RGBA PNG, chunk for chunk and byte for byte as
// Qt's PNG writer makes it at compression 11: the header, the density, the data at zlib
// level 1 and the end.
EncodedImage encodePng(const PixelView& rgba, PngDensity density);

} // namespace quillory::imaging
