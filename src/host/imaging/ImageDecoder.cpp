#include "imaging/ImageDecoder.h"

#include "imaging/JpegStripReader.h"

#include <QBuffer>
#include <QImageReader>

#include <cstring>
#include <mutex>

namespace quillory::imaging {

namespace {

QString tooLargeText(quint64 width, quint64 height)
{
    return QStringLiteral("image is too large: %1 x %2 pixels exceeds the limit of %3 megapixels")
        .arg(width)
        .arg(height)
        .arg(MaxSourcePixels / 1'000'000);
}

bool exceedsCap(QSize size)
{
    return quint64(size.width()) * quint64(size.height()) > MaxSourcePixels;
}

quint64 ceilEighths(quint64 side, int eighths)
{
    return (side * quint64(eighths) + 7) / 8;
}

bool looksLikeJpeg(QByteArrayView bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xD8;
}

void raiseQtAllocationLimit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Qt refuses images above 128 MB by default; a 16-bit RGBA image at our own pixel cap
        // needs 2000 MB. Our cap is checked first wherever the reader tells the size.
        const int neededMegabytes = int(MaxSourcePixels * 8 / (1024 * 1024)) + 1;
        const int current = QImageReader::allocationLimit();
        if (current != 0 && current < neededMegabytes)
            QImageReader::setAllocationLimit(neededMegabytes);
    });
}

// A deep copy in `format` without the source's text chunks, colour space or other metadata.
QImage plainCopy(const QImage& image, QImage::Format format)
{
    const QImage converted = image.format() == format ? image : image.convertToFormat(format);
    if (converted.isNull())
        return QImage();
    QImage out(converted.width(), converted.height(), format);
    if (out.isNull())
        return QImage();
    const qsizetype rowBytes = qsizetype(converted.width()) * (converted.depth() / 8);
    for (int y = 0; y < converted.height(); ++y)
        std::memcpy(out.scanLine(y), converted.constScanLine(y), size_t(rowBytes));
    return out;
}

struct GeneralDecode {
    QImage image;  // Grayscale8, RGBX8888 or RGBA8888
    QSize sourceSize;
    QString error;
};

GeneralDecode decodeWithImageReader(QByteArrayView bytes)
{
    raiseQtAllocationLimit();
    GeneralDecode out;
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    // Photo formats only: the other installed readers (SVG, icons, TGA, WBMP ...) are not
    // meant for untrusted photos and some accept almost any bytes.
    static const QByteArrayList photoFormats = {"jpeg", "jpg", "png", "webp", "tiff", "tif", "gif", "bmp"};
    if (!photoFormats.contains(reader.format().toLower())) {
        out.error = QStringLiteral("Unsupported image format");
        return out;
    }
    const QSize size = reader.size();
    if (size.isValid() && exceedsCap(size)) {
        out.error = tooLargeText(quint64(size.width()), quint64(size.height()));
        return out;
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        out.error = reader.errorString();
        if (out.error.isEmpty())
            out.error = QStringLiteral("Unable to decode image");
        return out;
    }
    if (exceedsCap(image.size())) {
        out.error = tooLargeText(quint64(image.width()), quint64(image.height()));
        return out;
    }
    QImage::Format format = QImage::Format_RGBX8888;
    if (image.hasAlphaChannel())
        format = QImage::Format_RGBA8888;
    else if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16
             || (image.depth() <= 8 && image.isGrayscale()))
        format = QImage::Format_Grayscale8;
    out.sourceSize = image.size();
    out.image = plainCopy(image, format);
    if (out.image.isNull())
        out.error = QStringLiteral("not enough memory to convert the decoded image");
    return out;
}

} // namespace

quint32 clampDecodeTarget(quint32 target)
{
    if (target == 0)
        return 1;
    return target > 65535 ? 65535 : target;
}

int jpegScaleEighths(quint32 width, quint32 height, quint32 target)
{
    for (int eighths : {1, 2, 4}) {
        if (ceilEighths(width, eighths) >= target || ceilEighths(height, eighths) >= target)
            return eighths;
    }
    return 8;
}

struct RowDecoder::Jpeg {
    explicit Jpeg(QByteArrayView bytes) : reader(bytes) {}
    JpegStripReader reader;
};

RowDecoder::RowDecoder(QByteArrayView bytes, quint32 target)
    : bytes_(bytes)
{
    if (looksLikeJpeg(bytes)) {
        // Anything this route cannot take goes to the general route, with no reason given:
        // a header the decoder cannot read, a colour space other than grey or colour, a
        // decoder that will not start.
        jpeg_ = std::make_unique<Jpeg>(bytes);
        JpegStripReader& reader = jpeg_->reader;
        if (reader.hasHeader()) {
            const QSize stored = reader.sourceSize();
            if (exceedsCap(stored)) {
                error_ = tooLargeText(quint64(stored.width()), quint64(stored.height()));
                jpeg_.reset();
                return;
            }
            const int eighths =
                jpegScaleEighths(quint32(stored.width()), quint32(stored.height()), clampDecodeTarget(target));
            if (reader.start(eighths)) {
                sourceSize_ = stored;
                size_ = reader.size();
                layout_ = reader.layout();
                return;
            }
        }
        jpeg_.reset();
    }
    decodeGeneral();
}

RowDecoder::~RowDecoder() = default;

void RowDecoder::decodeGeneral()
{
    GeneralDecode decoded = decodeWithImageReader(bytes_);
    error_ = decoded.error;
    whole_ = std::move(decoded.image);
    sourceSize_ = decoded.sourceSize;
    size_ = whole_.size();
    layout_ = layoutOf(whole_.format()).value_or(PixelLayout::Rgbx);
}

bool RowDecoder::readRows(RowSink& sink)
{
    if (!error_.isEmpty())
        return true;
    if (jpeg_) {
        const bool whole = jpeg_->reader.readRows(sink);
        jpeg_.reset();
        if (whole)
            return true;
        decodeGeneral();
        return false;
    }
    sendRows(whole_, sink);
    return true;
}

DecodedImage decodeImage(QByteArrayView bytes, quint32 target)
{
    DecodedImage out;
    RowDecoder decoder(bytes, target);
    std::unique_ptr<ImageRowCollector> collector;
    do {
        out.sourceSize = decoder.sourceSize();
        if (!decoder.error().isEmpty()) {
            out.error = decoder.error();
            return out;
        }
        out.image = decoder.takeWholePicture();
        if (!out.image.isNull())
            return out;
        collector = std::make_unique<ImageRowCollector>(decoder.size(), decoder.layout());
        if (!collector->hasImage()) {
            out.error = QStringLiteral("not enough memory to decode the image");
            return out;
        }
    } while (!decoder.readRows(*collector));
    out.image = collector->takeImage();
    return out;
}

} // namespace quillory::imaging
