/*
 * Feeds the rows of a canvas to a JPEG row encoder and hands back the finished bytes. The
 * constructor fixes the size, writeRows() takes bands from top to bottom while rowsLeft counts
 * down, and finish() closes the encoder, after which error() tells why no bytes came.
 */
#include "output/PrintJpegWriter.h"

#include "imaging/ImageEncoder.h"

#include <algorithm>

namespace quillory {

struct PrintJpegWriter::Compressor {
    std::unique_ptr<imaging::JpegRowEncoder> encoder;
    QString error;
    int width = 0;
    int rowsLeft = 0;
};

PrintJpegWriter::PrintJpegWriter(QSize size, int qualityPercent, int dpi)
    : compressor_(std::make_unique<Compressor>())
{
    Compressor& c = *compressor_;
    // Without an encoder, writeRows() and finish() return at once and this error stays.
    if (size.isEmpty()) {
        c.error = QStringLiteral("the picture is empty");
        return;
    }
    c.width = size.width();
    c.rowsLeft = size.height();
    imaging::JpegSettings settings;
    settings.quality = qualityPercent;
    settings.accurateDct = true;
    settings.dotsPerInch = dpi;
    settings.qtPixelWords = true;
    c.encoder = std::make_unique<imaging::JpegRowEncoder>(size, imaging::PixelLayout::Rgbx, settings);
}

PrintJpegWriter::~PrintJpegWriter() = default;

void PrintJpegWriter::writeRows(const QImage& rows, int count)
{
    Compressor& c = *compressor_;
    // Surplus rows are dropped: with 10 left, a band of 16 gives 10.
    count = std::min(count, c.rowsLeft);
    if (!c.encoder || count <= 0 || rows.width() != c.width)
        return;
    const bool words = rows.format() == QImage::Format_RGB32 || rows.format() == QImage::Format_ARGB32
                       || rows.format() == QImage::Format_ARGB32_Premultiplied;
    // The 32-bit formats are read in place; others are converted, and only the rows needed are
    // copied.
    const QImage source = words ? rows : rows.copy(0, 0, rows.width(), count).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < count; ++y)
        c.encoder->takeRow(source.constScanLine(y));
    c.rowsLeft -= count;
}

QByteArray PrintJpegWriter::finish()
{
    Compressor& c = *compressor_;
    if (!c.encoder)
        return {};
    imaging::EncodedImage encoded = c.encoder->finish();
    // Later writes now do nothing, and a second finish() returns empty.
    c.encoder.reset();
    c.error = encoded.error;
    if (c.error.isEmpty() && encoded.bytes.isEmpty())
        c.error = QStringLiteral("the encoder produced no data");
    return c.error.isEmpty() ? std::move(encoded.bytes) : QByteArray();
}

QString PrintJpegWriter::error() const
{
    return compressor_->error;
}

} // namespace quillory
