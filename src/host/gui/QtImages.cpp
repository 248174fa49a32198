/*
 * Carries pictures between QImage and the imaging code's own buffers, views and row sinks.
 * Decoding sends RowDecoder's rows to a collector, whose buffer then becomes the QImage; resizing
 * sends an image's rows through the Lanczos resizer into the same kind of collector. The encoders
 * convert an image to a layout they accept, then pass a view of it to the PixelView overloads.
 * Allocation failures noticed here come back as null images or error text.
 */
#include "gui/QtImages.h"

#include "imaging/ExifOrientation.h"
#include "imaging/ImageDecoder.h"
#include "imaging/LanczosResizer.h"

#include <QTransform>

#include <cstdlib>
#include <memory>
#include <new>

namespace quillory::imaging {

namespace {

QString outOfMemoryText()
{
    return QStringLiteral("not enough memory to encode the image");
}

} // namespace

quint64 pixelArea(QSize size)
{
    return size.isValid() ? quint64(size.width()) * quint64(size.height()) : 0;
}

QImage::Format imageFormatOf(PixelLayout layout)
{
    switch (layout) {
    case PixelLayout::Grey:
        return QImage::Format_Grayscale8;
    case PixelLayout::Rgbx:
        return QImage::Format_RGBX8888;
    case PixelLayout::Rgba:
        return QImage::Format_RGBA8888;
    case PixelLayout::RgbaPremultiplied:
        return QImage::Format_RGBA8888_Premultiplied;
    }
    return QImage::Format_Invalid;
}

std::optional<PixelLayout> layoutOf(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Grayscale8:
        return PixelLayout::Grey;
    case QImage::Format_RGBX8888:
        return PixelLayout::Rgbx;
    case QImage::Format_RGBA8888:
        return PixelLayout::Rgba;
    case QImage::Format_RGBA8888_Premultiplied:
        return PixelLayout::RgbaPremultiplied;
    default:
        return std::nullopt;
    }
}

PixelView viewOf(const QImage& image)
{
    // The view borrows the image's memory, so the image must outlive it and stay unmodified. The
    // Rgbx fallback only labels the view and converts nothing, which is why the encoders below
    // convert first.
    return {image.constBits(), image.size(), image.bytesPerLine(), layoutOf(image.format()).value_or(PixelLayout::Rgbx)};
}

QImage toQImage(PixelBuffer pixels)
{
    if (pixels.isNull())
        return QImage();
    const QSize size = pixels.size();
    const qsizetype bytesPerLine = pixels.bytesPerLine();
    const QImage::Format format = imageFormatOf(pixels.layout());
    // Ownership leaves the buffer here, so its size, stride and layout had to be read before. The
    // image's cleanup function then frees the bits with std::free once the last QImage sharing
    // them is gone.
    std::uint8_t* bits = pixels.release();
    QImage image(
        bits, size.width(), size.height(), bytesPerLine, format, [](void* memory) { std::free(memory); }, bits);
    if (image.isNull())
        std::free(bits);
    return image;
}

void sendRows(const QImage& image, RowSink& sink)
{
    // The sink gets a pointer into the image for each row, top to bottom, so it has to use or copy
    // the row's pixels while the image lives.
    for (int y = 0; y < image.height(); ++y)
        sink.takeRow(image.constScanLine(y));
}

DecodedImage decodeImage(QByteArrayView bytes, quint32 target)
{
    const QString outOfMemory = QStringLiteral("not enough memory to decode the image");
    DecodedImage out;
    RowDecoder decoder(bytes, target);
    std::unique_ptr<ImageRowCollector> collector;
    try {
        // When readRows answers false the whole attempt is repeated: size, error, start and
        // collector are taken afresh, and rows gathered before are dropped.
        do {
            out.sourceSize = decoder.sourceSize();
            if (!decoder.error().isEmpty()) {
                out.error = decoder.error();
                return out;
            }
            // Passes the size of the collected picture at four bytes per pixel, the widest layout:
            // 4000 × 3000 pixels give 48,000,000 bytes.
            if (!decoder.start(pixelArea(decoder.size()) * 4)) {
                out.error = decoder.error();
                return out;
            }
            // Frees the previous attempt's pixels before the next collector allocates, so a repeat
            // does not hold two pictures at once.
            collector.reset();
            collector = std::make_unique<ImageRowCollector>(decoder.size(), decoder.layout());
            if (!collector->hasImage()) {
                out.error = outOfMemory;
                return out;
            }
        } while (!decoder.readRows(*collector));
    } catch (const std::bad_alloc&) {
        out.error = outOfMemory;
        return out;
    }
    // Asked again because a reader may learn the stored size only while decoding, as
    // PluginImageReader does when the header gave none.
    out.sourceSize = decoder.sourceSize();
    // Leaving the loop does not by itself mean success: an error set during the last attempt
    // discards the collected pixels.
    if (!decoder.error().isEmpty()) {
        out.error = decoder.error();
        return out;
    }
    out.image = toQImage(collector->takePixels());
    out.truncated = decoder.truncated();
    return out;
}

QImage applyExifOrientation(const QImage& image, int orientation)
{
    if (!turnsOrMirrors(orientation) || image.isNull())
        return image;
    // Orientations 5 to 8 include a quarter turn, so a 400 × 300 image becomes 300 × 400.
    const bool transposed = orientation >= 5;
    // The depth decides the route, not the format: pixels of one, three or four whole bytes are
    // moved unchanged, while 16-bit pixels, for example, go to Qt's transform.
    switch (image.depth()) {
    case 8:
    case 24:
    case 32: {
        QImage out(transposed ? image.height() : image.width(), transposed ? image.width() : image.height(), image.format());
        if (out.isNull())
            return QImage();
        orientPixels(image.constBits(), image.size(), image.bytesPerLine(), image.depth() / 8, out.bits(), out.bytesPerLine(),
                     orientation);
        return out;
    }
    default: {
        // Formats this service does not produce; Qt's transform serves them.
        QTransform t;
        switch (orientation) {
        case 2:
            return image.mirrored(true, false);
        case 3:
            return image.mirrored(true, true);
        case 4:
            return image.mirrored(false, true);
        case 5:
            // The clockwise turn gives in(y, H-1-x); mirroring x then gives in(y, x), the same
            // transpose that orientPixels makes for 5.
            return image.transformed(t.rotate(90)).mirrored(true, false);
        case 6:
            return image.transformed(t.rotate(90));
        case 7:
            return image.transformed(t.rotate(270)).mirrored(true, false);
        // Only 8 arrives here, since the values outside 2 to 8 returned at the top.
        default:
            return image.transformed(t.rotate(270));
        }
    }
    }
}

QImage resizeLanczos3(const QImage& image, int width, int height)
{
    if (image.isNull() || width <= 0 || height <= 0)
        return QImage();
    if (image.width() == width && image.height() == height)
        return image;

    QImage source = image;
    QImage::Format resultFormat = image.format();
    if (image.format() == QImage::Format_RGB888) {
        // RGB888 has no layout, so it is widened to four bytes for the resizer. resultFormat still
        // says RGB888, which turns the result back at the end.
        source = image.convertToFormat(QImage::Format_RGBX8888);
    } else if (!layoutOf(image.format())) {
        // Premultiplied colours keep transparent pixels from tinting their neighbours. Averaging
        // opaque red with fully transparent green gives half-transparent red, where straight
        // values would mix in green.
        source = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        resultFormat = QImage::Format_RGBA8888;
    }
    if (source.isNull())
        return QImage();
    // The optional holds a value here: the format either had a layout from the start or was just
    // converted to one that has.
    const PixelLayout layout = *layoutOf(source.format());

    try {
        ImageRowCollector collector(QSize(width, height), layout);
        if (!collector.hasImage())
            return QImage();
        LanczosRowResizer resizer(source.size(), QSize(width, height), layout, collector);
        // The resizer writes into the collector as the source rows arrive, so the pixels may be
        // taken only after the last row was sent.
        sendRows(source, resizer);
        QImage out = toQImage(collector.takePixels());
        return out.format() == resultFormat ? out : out.convertToFormat(resultFormat);
    } catch (const std::bad_alloc&) {
        return QImage();
    }
}

QImage resizeToFit(const QImage& image, quint32 maxSide)
{
    const QSize size = fitWithin(image.size(), maxSide);
    if (size == image.size())
        return image;
    return resizeLanczos3(image, size.width(), size.height());
}

EncodedImage encodeJpeg(const QImage& image, int quality)
{
    const std::optional<PixelLayout> direct = layoutOf(image.format());
    // Premultiplied rows cannot go in directly, because their colours are already scaled by alpha:
    // full red at half alpha is stored as about 128, not 255.
    const bool usable = direct && *direct != PixelLayout::RgbaPremultiplied;
    const QImage rows = usable ? image : image.convertToFormat(QImage::Format_RGBX8888);
    if (rows.isNull())
        return EncodedImage{QByteArray(), outOfMemoryText()};
    return encodeJpeg(viewOf(rows), quality);
}

EncodedImage encodePng(const QImage& image)
{
    const QImage rgba = image.format() == QImage::Format_RGBA8888 ? image : image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        return EncodedImage{QByteArray(), outOfMemoryText()};
    // The density is read from the converted image, since Qt's format conversion carries it over.
    return encodePng(viewOf(rgba), PngDensity{rgba.dotsPerMeterX(), rgba.dotsPerMeterY()});
}

} // namespace quillory::imaging
