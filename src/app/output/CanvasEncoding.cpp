/*
 * Turns a drawn canvas into JPEG or PNG bytes and sets the dots per inch of a finished JPEG. Both
 * encoders report through EncodedCanvas, whose error has to be looked at before the bytes are
 * used; the density stamp is a separate step on the bytes.
 */
#include "output/CanvasEncoding.h"

#include "output/JpegDensity.h"
#include "output/PngResolution.h"
#include "output/PrintJpegWriter.h"
#include "gui/QtImages.h"

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

QString noBytesText()
{
    return QStringLiteral("the encoder produced no data");
}

} // namespace

// Rounds half up, then clamps: 0.9 gives 90, while 0 gives 1 and 1.2 gives 100.
int jpegQualityPercent(double quality)
{
    return std::clamp(int(std::floor(quality * 100 + 0.5)), 1, 100);
}

EncodedCanvas encodeCanvasJpeg(const QImage& canvas, int qualityPercent)
{
    PrintJpegWriter writer(canvas.size(), qualityPercent);
    writer.writeRows(canvas, canvas.height());
    EncodedCanvas out;
    out.bytes = writer.finish();
    out.error = writer.error();
    return out;
}

EncodedCanvas encodeCanvasPng(const QImage& canvas)
{
    imaging::EncodedImage encoded = imaging::encodePng(canvas);
    EncodedCanvas out{std::move(encoded.bytes), encoded.error};
    // An encoder that reports no error yet returns nothing still counts as failed.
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
        // Offset 2 lies just behind the two-byte start marker, where a JFIF segment belongs.
        const auto segment = jfifDensitySegment(dpi);
        bytes.insert(2, reinterpret_cast<const char*>(segment.data()), qsizetype(segment.size()));
    }
    return bytes;
}

} // namespace quillory
