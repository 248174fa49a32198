/*
 * Passes a picture's rows from a view into sinks, which either duplicate them or copy them into a
 * buffer.
 */
#include "imaging/RowSink.h"

#include <cstring>

namespace quillory::imaging {

void RowFanOut::takeRow(const std::uint8_t* row)
{
    first_.takeRow(row);
    second_.takeRow(row);
}

ImageRowCollector::ImageRowCollector(QSize size, PixelLayout layout)
    : pixels_(size, layout)
{
}

void ImageRowCollector::takeRow(const std::uint8_t* row)
{
    if (pixels_.isNull() || rows_ >= pixels_.height())
        return;
    // Copies width times bytes per pixel, so padding after a row is not read.
    std::memcpy(pixels_.row(rows_++), row, size_t(pixels_.width()) * size_t(bytesPerPixel(pixels_.layout())));
}

void sendRows(const PixelView& pixels, RowSink& sink)
{
    for (int y = 0; y < pixels.height(); ++y)
        sink.takeRow(pixels.row(y));
}

} // namespace quillory::imaging
