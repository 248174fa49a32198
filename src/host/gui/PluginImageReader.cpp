#include "gui/PluginImageReader.h"

#include "gui/QtImages.h"
#include "imaging/ImageDecoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <mutex>
#include <new>

namespace quillory::imaging {

namespace {

// Rows of a picture Qt decoded that are converted to 8 bits at a time.
constexpr int ConversionRows = 32;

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

class PluginImageReader final : public GeneralImageReader {
public:
    PluginImageReader(QByteArrayView bytes, quint32 target)
        : data_(QByteArray::fromRawData(bytes.data(), bytes.size()))
    {
        raiseQtAllocationLimit();
        buffer_.setBuffer(&data_);
        buffer_.open(QIODevice::ReadOnly);
        reader_.setDevice(&buffer_);
        reader_.setDecideFormatFromContent(true);
        reader_.setAutoTransform(false);
        // Photo formats only: the other installed readers (SVG, icons, TGA, WBMP ...) are not
        // meant for untrusted photos and some accept almost any bytes.
        static const QByteArrayList photoFormats = {"jpeg", "jpg", "png", "webp", "tiff", "tif", "gif", "bmp"};
        if (!photoFormats.contains(reader_.format().toLower())) {
            error_ = QStringLiteral("Unsupported image format");
            return;
        }
        const QSize stored = reader_.size();
        sourceSize_ = stored;
        size_ = stored;
        if (stored.isValid() && exceedsPixelCap(stored)) {
            error_ = tooLargeText(stored);
            return;
        }
        const QImage::Format format = reader_.imageFormat();
        const quint64 bytesPerPixel =
            isKnownFormat(format) ? std::max<quint64>(quint64(QImage::toPixelFormat(format).bitsPerPixel() + 7) / 8, 1) : 4;
        layout_ = layoutForQtFormat(format);
        // A reader that decodes at a reduced size is asked for the size the JPEG route would
        // give: Qt's JPEG reader then decodes at that DCT scale.
        if (stored.isValid() && reader_.supportsOption(QImageIOHandler::ScaledSize)) {
            const int eighths = jpegScaleEighths(quint32(stored.width()), quint32(stored.height()), target);
            if (eighths < 8) {
                size_ = scaledByEighths(stored, eighths);
                reader_.setScaledSize(size_);
                // Decoded at a DCT scale at most one eighth larger, then resized.
                memory_ =
                    pixelArea(scaledByEighths(stored, eighths + 1)) * std::max<quint64>(bytesPerPixel, 4) + pixelArea(size_) * 4;
            }
        }
        if (size_ == stored)
            memory_ = pixelArea(stored) * bytesPerPixel;
        memory_ += quint64(std::max(size_.width(), 0)) * 4 * ConversionRows * 2 + 256 * 1024;
    }

    QString error() const override { return error_; }
    QSize sourceSize() const override { return sourceSize_; }
    QSize size() const override { return size_; }
    PixelLayout layout() const override { return layout_; }
    quint64 memoryNeeded() const override { return memory_; }

    bool decode() override
    {
        QImage image;
        if (!reader_.read(&image) || image.isNull()) {
            error_ = reader_.errorString();
            if (error_.isEmpty())
                error_ = QStringLiteral("Unable to decode image");
            return false;
        }
        if (exceedsPixelCap(image.size())) {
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

    void sendRows(RowSink& sink) override
    {
        const QImage image = std::move(whole_);
        whole_ = QImage();
        sendConverted(image, layout_, sink);
    }

private:
    // Qt's reader over the bytes, without a copy.
    QByteArray data_;
    QBuffer buffer_;
    QImageReader reader_;
    QImage whole_;
    QString error_;
    QSize sourceSize_;
    QSize size_;
    PixelLayout layout_ = PixelLayout::Rgbx;
    quint64 memory_ = 0;
};

} // namespace

std::unique_ptr<GeneralImageReader> openPluginImageReader(QByteArrayView bytes, quint32 target)
{
    return std::make_unique<PluginImageReader>(bytes, target);
}

} // namespace quillory::imaging
