#include "imaging/RowSink.h"

#include <cstring>

namespace quillory::imaging {

int bytesPerPixel(PixelLayout layout)
{
    return layout == PixelLayout::Grey ? 1 : 4;
}

bool hasAlpha(PixelLayout layout)
{
    return layout == PixelLayout::Rgba || layout == PixelLayout::RgbaPremultiplied;
}

QImage::Format imageFormatOf(PixelLayout layout)
{
    switch (layout) {
    case PixelLayout::Grey: return QImage::Format_Grayscale8;
    case PixelLayout::Rgbx: return QImage::Format_RGBX8888;
    case PixelLayout::Rgba: return QImage::Format_RGBA8888;
    case PixelLayout::RgbaPremultiplied: return QImage::Format_RGBA8888_Premultiplied;
    }
    return QImage::Format_Invalid;
}

std::optional<PixelLayout> layoutOf(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Grayscale8: return PixelLayout::Grey;
    case QImage::Format_RGBX8888: return PixelLayout::Rgbx;
    case QImage::Format_RGBA8888: return PixelLayout::Rgba;
    case QImage::Format_RGBA8888_Premultiplied: return PixelLayout::RgbaPremultiplied;
    default: return std::nullopt;
    }
}

void RowFanOut::takeRow(const std::uint8_t* row)
{
    first_.takeRow(row);
    second_.takeRow(row);
}

ImageRowCollector::ImageRowCollector(QSize size, PixelLayout layout)
    : image_(size, imageFormatOf(layout))
{
}

void ImageRowCollector::takeRow(const std::uint8_t* row)
{
    if (image_.isNull() || rows_ >= image_.height())
        return;
    std::memcpy(image_.scanLine(rows_++), row, size_t(image_.width()) * size_t(image_.depth() / 8));
}

void sendRows(const QImage& image, RowSink& sink)
{
    for (int y = 0; y < image.height(); ++y)
        sink.takeRow(image.constScanLine(y));
}

} // namespace quillory::imaging
