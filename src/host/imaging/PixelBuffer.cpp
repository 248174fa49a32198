/*
 * Allocates pictures with padded rows. Size and stride are set only once the memory is there, so a
 * refused or failed buffer keeps null pixels and an invalid size.
 */
#include "imaging/PixelBuffer.h"

#include <limits>

namespace quillory::imaging {

int bytesPerPixel(PixelLayout layout)
{
    return layout == PixelLayout::Grey ? 1 : 4;
}

bool hasAlpha(PixelLayout layout)
{
    return layout == PixelLayout::Rgba || layout == PixelLayout::RgbaPremultiplied;
}

PixelBuffer::PixelBuffer(QSize size, PixelLayout layout)
    : layout_(layout)
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    // Adding 3 and clearing the two low bits rounds up to a multiple of 4: 5 grey pixels take 8
    // bytes, 3 colour pixels 12.
    const quint64 rowBytes = (quint64(size.width()) * quint64(bytesPerPixel(layout)) + 3) & ~quint64(3);
    if (rowBytes > quint64(std::numeric_limits<int>::max())
        || rowBytes * quint64(size.height()) > quint64(std::numeric_limits<qsizetype>::max()))
        return;
    bits_.reset(static_cast<std::uint8_t*>(std::malloc(size_t(rowBytes * quint64(size.height())))));
    if (!bits_)
        return;
    size_ = size;
    bytesPerLine_ = qsizetype(rowBytes);
}

std::uint8_t* PixelBuffer::release()
{
    size_ = QSize();
    bytesPerLine_ = 0;
    return bits_.release();
}

} // namespace quillory::imaging
