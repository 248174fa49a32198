#include "RenditionService.h"

#include "ExifOrientation.h"
#include "ImageDecoder.h"
#include "ImageEncoder.h"
#include "LanczosResizer.h"
#include "Rendition.h"

#include <algorithm>

namespace quillory::imaging {

namespace {
QString outOfMemoryText()
{
    return QStringLiteral("not enough memory to resize the image");
}
} // namespace

RenditionResult makeRendition(const QByteArray& source, quint32 thumbMax, quint32 displayMax)
{
    RenditionResult result;
    const int orientation = readExifOrientation(source);
    DecodedImage decoded = decodeImage(source, std::max(thumbMax, displayMax));
    if (!decoded.error.isEmpty()) {
        result.error = decoded.error;
        return result;
    }
    const bool png = decoded.hasAlpha();

    QImage thumbnail;
    QImage display;
    if (displayMax == 0) {
        thumbnail = applyExifOrientation(resizeToFit(decoded.image, thumbMax), orientation);
    } else {
        display = applyExifOrientation(resizeToFit(decoded.image, displayMax), orientation);
        decoded.image = QImage();  // the full decode is no longer needed
        if (!display.isNull())
            thumbnail = resizeToFit(display, thumbMax);
    }
    if (thumbnail.isNull() || (displayMax != 0 && display.isNull())) {
        result.error = outOfMemoryText();
        return result;
    }

    const auto encode = [png](const QImage& image, int quality) {
        return png ? encodePng(image) : encodeJpeg(image, quality);
    };
    const EncodedImage thumbBytes = encode(thumbnail, ThumbnailJpegQuality);
    if (!thumbBytes.error.isEmpty()) {
        result.error = thumbBytes.error;
        return result;
    }
    EncodedImage displayBytes;
    if (!display.isNull()) {
        displayBytes = encode(display, DisplayJpegQuality);
        if (!displayBytes.error.isEmpty()) {
            result.error = displayBytes.error;
            return result;
        }
    }

    RenditionHeader header;
    const QImage& named = display.isNull() ? thumbnail : display;
    header.width = quint32(named.width());
    header.height = quint32(named.height());
    header.sourceLen = quint64(source.size());
    header.format = png ? PngCopies : JpegCopies;
    result.bytes = packRendition(header, thumbBytes.bytes, displayBytes.bytes);
    return result;
}

} // namespace quillory::imaging
