#include "output/CanvasEncoding.h"

#include "output/JpegDensity.h"
#include "output/PngResolution.h"
#include "imaging/ImageEncoder.h"

#include <QSysInfo>

#include <algorithm>
#include <cmath>
#include <memory>

#include <turbojpeg.h>

namespace quillory {

namespace {

QString noBytesText()
{
    return QStringLiteral("the encoder produced no data");
}

} // namespace

int jpegQualityPercent(double quality)
{
    return std::clamp(int(std::floor(quality * 100 + 0.5)), 1, 100);
}

EncodedCanvas encodeCanvasJpeg(const QImage& canvas, int qualityPercent)
{
    EncodedCanvas out;
    // 32-bit pixels are read as they lie in memory; anything else is converted first.
    const bool direct = canvas.format() == QImage::Format_RGB32 || canvas.format() == QImage::Format_ARGB32
        || canvas.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage rows = direct ? canvas : canvas.convertToFormat(QImage::Format_RGB32);
    if (rows.isNull()) {
        out.error = QStringLiteral("not enough memory to encode the image");
        return out;
    }
    const int pixelFormat = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TJPF_BGRX : TJPF_XRGB;
    const std::unique_ptr<void, int (*)(tjhandle)> encoder(tjInitCompress(), tjDestroy);
    if (!encoder) {
        out.error = QString::fromLatin1(tjGetErrorStr2(nullptr));
        return out;
    }
    unsigned char* jpeg = nullptr;
    unsigned long length = 0;
    const int failed = tjCompress2(encoder.get(), rows.constBits(), rows.width(), int(rows.bytesPerLine()), rows.height(),
                                   pixelFormat, &jpeg, &length, TJSAMP_444, qualityPercent, TJFLAG_ACCURATEDCT);
    if (failed == 0 && length > 0)
        out.bytes = QByteArray(reinterpret_cast<const char*>(jpeg), qsizetype(length));
    else
        out.error = failed != 0 ? QString::fromLatin1(tjGetErrorStr2(encoder.get())) : noBytesText();
    tjFree(jpeg);
    return out;
}

EncodedCanvas encodeCanvasPng(const QImage& canvas)
{
    imaging::EncodedImage encoded = imaging::encodePng(canvas);
    EncodedCanvas out{std::move(encoded.bytes), encoded.error};
    if (out.error.isEmpty() && out.bytes.isEmpty())
        out.error = noBytesText();
    if (!out.error.isEmpty())
        return out;
    const auto resolution =
        pngResolutionChunk(reinterpret_cast<const std::uint8_t*>(out.bytes.constData()), std::size_t(out.bytes.size()));
    if (resolution)
        out.bytes.remove(qsizetype(resolution->offset), qsizetype(resolution->length));
    return out;
}

QByteArray stampJpegDpi(QByteArray bytes, const QString& mediaType, int dpi)
{
    if (mediaType != QLatin1String("image/jpeg") || bytes.isEmpty())
        return bytes;
    const JpegDensityEdit edit = patchJpegDensity(reinterpret_cast<std::uint8_t*>(bytes.data()), std::size_t(bytes.size()), dpi);
    if (edit == JpegDensityEdit::NeedsSegment) {
        const auto segment = jfifDensitySegment(dpi);
        bytes.insert(2, reinterpret_cast<const char*>(segment.data()), qsizetype(segment.size()));
    }
    return bytes;
}

} // namespace quillory
