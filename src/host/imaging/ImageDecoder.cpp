#include "imaging/ImageDecoder.h"

#include "imaging/GifRowReader.h"
#include "imaging/JpegStripReader.h"
#include "imaging/PngRowReader.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <mutex>
#include <new>

namespace quillory::imaging {

namespace {

// Rows of a picture Qt decoded that are converted to 8 bits at a time.
constexpr int ConversionRows = 32;

QString tooLargeText(quint64 width, quint64 height)
{
    return QStringLiteral("image is too large: %1 x %2 pixels exceeds the limit of %3 megapixels")
        .arg(width)
        .arg(height)
        .arg(MaxSourcePixels / 1'000'000);
}

QString tooLargeText(QSize size)
{
    return tooLargeText(quint64(std::max(size.width(), 0)), quint64(std::max(size.height(), 0)));
}

bool exceedsCap(QSize size)
{
    return quint64(size.width()) * quint64(size.height()) > MaxSourcePixels;
}

quint64 area(QSize size)
{
    return size.isValid() ? quint64(size.width()) * quint64(size.height()) : 0;
}

quint64 ceilEighths(quint64 side, int eighths)
{
    return (side * quint64(eighths) + 7) / 8;
}

QSize scaledByEighths(QSize size, int eighths)
{
    return QSize(int(ceilEighths(quint64(size.width()), eighths)), int(ceilEighths(quint64(size.height()), eighths)));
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
        // needs 2000 MB. Our cap and the decode budget are checked first.
        const int neededMegabytes = int(MaxSourcePixels * 8 / (1024 * 1024)) + 1;
        const int current = QImageReader::allocationLimit();
        if (current != 0 && current < neededMegabytes)
            QImageReader::setAllocationLimit(neededMegabytes);
    });
}

// The rows' layout for a picture Qt decoded in `format`.
PixelLayout layoutForQtFormat(const QImage& image)
{
    if (image.hasAlphaChannel())
        return PixelLayout::Rgba;
    if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16
        || (image.depth() <= 8 && image.isGrayscale()))
        return PixelLayout::Grey;
    return PixelLayout::Rgbx;
}

// A format a reader announced from the header; readers may answer one out of range.
bool isKnownFormat(QImage::Format format)
{
    return format > QImage::Format_Invalid && format < QImage::NImageFormats;
}

PixelLayout layoutForQtFormat(QImage::Format format)
{
    if (!isKnownFormat(format))
        return PixelLayout::Rgbx;
    if (QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha)
        return PixelLayout::Rgba;
    if (format == QImage::Format_Grayscale8 || format == QImage::Format_Grayscale16)
        return PixelLayout::Grey;
    return PixelLayout::Rgbx;
}

// Hands the rows of a picture in any format to `sink` in `layout`, converting a few rows at
// a time rather than copying the whole picture. The rows are read without the picture's
// colour space, so no colour transform is applied.
void sendConverted(const QImage& image, PixelLayout layout, RowSink& sink)
{
    const QImage::Format format = imageFormatOf(layout);
    if (image.format() == format) {
        sendRows(image, sink);
        return;
    }
    for (int y = 0; y < image.height(); y += ConversionRows) {
        const int rows = std::min(ConversionRows, image.height() - y);
        QImage strip(image.constScanLine(y), image.width(), rows, image.bytesPerLine(), image.format());
        if (image.format() == QImage::Format_Indexed8 || image.depth() < 8)
            strip.setColorTable(image.colorTable());
        const QImage converted = strip.convertToFormat(format);
        if (converted.isNull())
            throw std::bad_alloc();
        sendRows(converted, sink);
    }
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

struct RowDecoder::Readers {
    std::unique_ptr<JpegStripReader> jpeg;
    std::unique_ptr<PngRowReader> png;
    std::unique_ptr<GifRowReader> gif;
    // Qt's reader over the bytes, without a copy.
    QByteArray qtData;
    QBuffer qtBuffer;
    std::unique_ptr<QImageReader> qt;
    quint64 qtMemory = 0;
};

RowDecoder::RowDecoder(QByteArrayView bytes, quint32 target)
    : bytes_(bytes)
    , target_(clampDecodeTarget(target))
    , readers_(std::make_unique<Readers>())
{
    if (bytes.isEmpty()) {
        error_ = QStringLiteral("empty file");
        return;
    }
    if (looksLikeJpeg(bytes)) {
        // A header this route cannot read, or a colour space it does not take, goes to the
        // general route with no reason given.
        readers_->jpeg = std::make_unique<JpegStripReader>(bytes);
        const JpegStripReader& reader = *readers_->jpeg;
        if (reader.hasHeader()) {
            sourceSize_ = reader.sourceSize();
            if (exceedsCap(sourceSize_)) {
                error_ = tooLargeText(sourceSize_);
                return;
            }
            jpegEighths_ =
                jpegScaleEighths(quint32(sourceSize_.width()), quint32(sourceSize_.height()), target_);
            size_ = scaledByEighths(sourceSize_, jpegEighths_);
            layout_ = reader.layout();
            route_ = Route::Jpeg;
            return;
        }
        readers_->jpeg.reset();
        openGeneral();
        return;
    }
    // A row reader has read its header: the size and layout, or why the file cannot be read.
    const auto takeHeader = [this](const auto& reader, Route route) {
        error_ = reader.error();
        sourceSize_ = size_ = reader.size();
        layout_ = reader.layout();
        if (error_.isEmpty() && exceedsCap(size_))
            error_ = tooLargeText(size_);
        route_ = route;
    };
    if (looksLikePng(bytes)) {
        readers_->png = std::make_unique<PngRowReader>(bytes);
        takeHeader(*readers_->png, Route::Png);
    } else if (looksLikeGif(bytes)) {
        readers_->gif = std::make_unique<GifRowReader>(bytes);
        takeHeader(*readers_->gif, Route::Gif);
    } else {
        openGeneral();
    }
}

RowDecoder::~RowDecoder() = default;

void RowDecoder::openGeneral()
{
    raiseQtAllocationLimit();
    route_ = Route::Qt;
    started_ = false;
    Readers& r = *readers_;
    r.jpeg.reset();
    r.qtData = QByteArray::fromRawData(bytes_.data(), bytes_.size());
    r.qtBuffer.setBuffer(&r.qtData);
    r.qtBuffer.open(QIODevice::ReadOnly);
    r.qt = std::make_unique<QImageReader>(&r.qtBuffer);
    QImageReader& reader = *r.qt;
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    // Photo formats only: the other installed readers (SVG, icons, TGA, WBMP ...) are not
    // meant for untrusted photos and some accept almost any bytes.
    static const QByteArrayList photoFormats = {"jpeg", "jpg", "png", "webp", "tiff", "tif", "gif", "bmp"};
    if (!photoFormats.contains(reader.format().toLower())) {
        error_ = QStringLiteral("Unsupported image format");
        return;
    }
    const QSize stored = reader.size();
    sourceSize_ = stored;
    size_ = stored;
    if (stored.isValid() && exceedsCap(stored)) {
        error_ = tooLargeText(stored);
        return;
    }
    const QImage::Format format = reader.imageFormat();
    const quint64 bytesPerPixel =
        isKnownFormat(format) ? std::max<quint64>(quint64(QImage::toPixelFormat(format).bitsPerPixel() + 7) / 8, 1) : 4;
    layout_ = layoutForQtFormat(format);
    // A reader that decodes at a reduced size is asked for the size the JPEG route would
    // give: Qt's JPEG reader then decodes at that DCT scale.
    if (stored.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const int eighths = jpegScaleEighths(quint32(stored.width()), quint32(stored.height()), target_);
        if (eighths < 8) {
            size_ = scaledByEighths(stored, eighths);
            reader.setScaledSize(size_);
            // Decoded at a DCT scale at most one eighth larger, then resized.
            r.qtMemory = area(scaledByEighths(stored, eighths + 1)) * std::max<quint64>(bytesPerPixel, 4) + area(size_) * 4;
        }
    }
    if (size_ == stored)
        r.qtMemory = area(stored) * bytesPerPixel;
    r.qtMemory += quint64(std::max(size_.width(), 0)) * 4 * ConversionRows * 2 + 256 * 1024;
}

bool RowDecoder::decodeGeneral()
{
    QImageReader& reader = *readers_->qt;
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        error_ = reader.errorString();
        if (error_.isEmpty())
            error_ = QStringLiteral("Unable to decode image");
        return false;
    }
    if (exceedsCap(image.size())) {
        error_ = tooLargeText(image.size());
        return false;
    }
    if (!sourceSize_.isValid())
        sourceSize_ = image.size();
    size_ = image.size();
    layout_ = layoutForQtFormat(image);
    whole_ = std::move(image);
    return true;
}

quint64 RowDecoder::ownMemoryNeeded() const
{
    switch (route_) {
    case Route::Jpeg: return readers_->jpeg->memoryNeeded(jpegEighths_);
    case Route::Png: return readers_->png->memoryNeeded();
    case Route::Gif: return readers_->gif->memoryNeeded();
    case Route::Qt: return readers_->qtMemory;
    case Route::None: break;
    }
    return 0;
}

bool RowDecoder::start(quint64 sinkBytes)
{
    while (error_.isEmpty()) {
        if (started_)
            return true;
        // Nothing is held while waiting: a decode never waits on memory it holds itself.
        lease_.release();
        lease_ = DecodeBudget::shared().reserve(ownMemoryNeeded() + sinkBytes);
        if (!lease_.granted()) {
            error_ = tooLargeText(sourceSize_);
            break;
        }
        switch (route_) {
        case Route::Jpeg:
            if (readers_->jpeg->start(jpegEighths_)) {
                started_ = true;
                break;
            }
            // The decoder refused to start: the general route takes the file.
            openGeneral();
            continue;
        case Route::Qt:
            started_ = decodeGeneral();
            break;
        case Route::Png:
        case Route::Gif:
            started_ = true;
            break;
        case Route::None:
            error_ = QStringLiteral("Unsupported image format");
            break;
        }
    }
    return error_.isEmpty();
}

bool RowDecoder::readRows(RowSink& sink)
{
    if (!error_.isEmpty() || !started_)
        return true;
    started_ = false;
    Readers& r = *readers_;
    switch (route_) {
    case Route::Jpeg: {
        const bool whole = r.jpeg->readRows(sink);
        truncated_ = r.jpeg->endedEarly();
        r.jpeg.reset();
        if (whole)
            return true;
        // The decoder gave up part-way: the general route starts again.
        truncated_ = false;
        lease_.release();
        openGeneral();
        return false;
    }
    case Route::Png:
        if (!r.png->readRows(sink))
            error_ = r.png->error();
        truncated_ = r.png->truncated();
        r.png.reset();
        return true;
    case Route::Gif:
        r.gif->readRows(sink);
        truncated_ = r.gif->truncated();
        r.gif.reset();
        return true;
    case Route::Qt: {
        const QImage image = std::move(whole_);
        whole_ = QImage();
        sendConverted(image, layout_, sink);
        return true;
    }
    case Route::None:
        break;
    }
    return true;
}

DecodedImage decodeImage(QByteArrayView bytes, quint32 target)
{
    const QString outOfMemory = QStringLiteral("not enough memory to decode the image");
    DecodedImage out;
    RowDecoder decoder(bytes, target);
    std::unique_ptr<ImageRowCollector> collector;
    try {
        do {
            out.sourceSize = decoder.sourceSize();
            if (!decoder.error().isEmpty()) {
                out.error = decoder.error();
                return out;
            }
            if (!decoder.start(area(decoder.size()) * 4)) {
                out.error = decoder.error();
                return out;
            }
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
    out.sourceSize = decoder.sourceSize();
    if (!decoder.error().isEmpty()) {
        out.error = decoder.error();
        return out;
    }
    out.image = collector->takeImage();
    out.truncated = decoder.truncated();
    return out;
}

} // namespace quillory::imaging
