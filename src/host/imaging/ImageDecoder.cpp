#include "ImageDecoder.h"

#include <QBuffer>
#include <QImageReader>

#include <turbojpeg.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace quillory::imaging {

namespace {

struct TjHandleDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjHandleDeleter>;

QString tooLargeText(quint64 width, quint64 height)
{
    return QStringLiteral("image is too large: %1 x %2 pixels exceeds the limit of %3 megapixels")
        .arg(width)
        .arg(height)
        .arg(MaxSourcePixels / 1'000'000);
}

quint64 ceilEighths(quint64 side, int eighths)
{
    return (side * quint64(eighths) + 7) / 8;
}

enum class JpegOutcome { Decoded, Abandoned, Refused };

// The scaled JPEG route. Abandons (answering Abandoned) for anything but 8-bit grey or
// colour output covering the whole scaled size; the general route then takes over.
JpegOutcome decodeScaledJpeg(const QByteArray& bytes, quint32 target, DecodedImage& out)
{
    TjHandle handle(tjInitDecompress());
    if (!handle)
        return JpegOutcome::Abandoned;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const auto size = static_cast<unsigned long>(bytes.size());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), data, size, &width, &height, &subsampling, &colorspace) != 0
        || width <= 0 || height <= 0)
        return JpegOutcome::Abandoned;  // the decoder returned no image information
    if (quint64(width) * quint64(height) > MaxSourcePixels) {
        out.error = tooLargeText(quint64(width), quint64(height));
        return JpegOutcome::Refused;
    }

    TJPF pixelFormat;
    QImage::Format imageFormat;
    switch (colorspace) {
    case TJCS_GRAY:
        pixelFormat = TJPF_GRAY;
        imageFormat = QImage::Format_Grayscale8;
        break;
    case TJCS_RGB:
    case TJCS_YCbCr:
        pixelFormat = TJPF_RGB;
        imageFormat = QImage::Format_RGB888;
        break;
    default:
        return JpegOutcome::Abandoned;  // CMYK and YCCK need the full decoder
    }

    const int eighths = jpegScaleEighths(quint32(width), quint32(height), target);
    const int scaledWidth = int(ceilEighths(quint64(width), eighths));
    const int scaledHeight = int(ceilEighths(quint64(height), eighths));
    QImage image(scaledWidth, scaledHeight, imageFormat);
    if (image.isNull())
        return JpegOutcome::Abandoned;

    // Scan limit: a progressive file with thousands of scans is refused instead of taking
    // minutes. Warnings (extraneous bytes, a truncated scan filled with grey) are accepted:
    // the whole output buffer is still written.
    const int flags = TJFLAG_LIMITSCANS;
    const int status = tjDecompress2(handle.get(), data, size, image.bits(), scaledWidth, int(image.bytesPerLine()),
                                     scaledHeight, pixelFormat, flags);
    if (status != 0 && tjGetErrorCode(handle.get()) != TJERR_WARNING)
        return JpegOutcome::Abandoned;
    out.image = std::move(image);
    return JpegOutcome::Decoded;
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

// A deep copy without the source's text chunks, colour space or other metadata.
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

DecodedImage decodeGeneral(const QByteArray& bytes)
{
    raiseQtAllocationLimit();
    DecodedImage out;
    QByteArray data = bytes;  // shares, never copies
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
    if (size.isValid() && quint64(size.width()) * quint64(size.height()) > MaxSourcePixels) {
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
    if (quint64(image.width()) * quint64(image.height()) > MaxSourcePixels) {
        out.error = tooLargeText(quint64(image.width()), quint64(image.height()));
        return out;
    }
    QImage::Format format = QImage::Format_RGB888;
    if (image.hasAlphaChannel())
        format = QImage::Format_RGBA8888;
    else if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16
             || (image.depth() <= 8 && image.isGrayscale()))
        format = QImage::Format_Grayscale8;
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

DecodedImage decodeImage(const QByteArray& bytes, quint32 target)
{
    const bool looksLikeJpeg =
        bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8;
    if (looksLikeJpeg) {
        DecodedImage out;
        switch (decodeScaledJpeg(bytes, clampDecodeTarget(target), out)) {
        case JpegOutcome::Decoded:
        case JpegOutcome::Refused:
            return out;
        case JpegOutcome::Abandoned:
            break;
        }
    }
    return decodeGeneral(bytes);
}

} // namespace quillory::imaging
