#pragma once
// Pictures in memory as the imaging code makes and reads them: 8-bit rows of one of four
// layouts, each row starting on a 4-byte boundary. A buffer owns its pixels; a view only
// points at pixels someone else owns (a buffer, or a QImage in the part of the program that
// links Qt Gui, which wraps both ways without copying).

#include <QSize>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace quillory::imaging {

// How one pixel's bytes are laid out in a row.
enum class PixelLayout {
    Grey,              // 1 byte
    Rgbx,              // red, green, blue and a byte that is not read (written as 255)
    Rgba,              // red, green, blue and straight alpha
    RgbaPremultiplied, // red, green and blue multiplied by alpha, then alpha
};

int bytesPerPixel(PixelLayout layout);
bool hasAlpha(PixelLayout layout);

struct PixelView {
    const std::uint8_t* bits = nullptr;
    QSize size;
    qsizetype bytesPerLine = 0;
    PixelLayout layout = PixelLayout::Rgbx;

    bool isNull() const { return bits == nullptr; }
    int width() const { return size.width(); }
    int height() const { return size.height(); }
    const std::uint8_t* row(int y) const { return bits + qsizetype(y) * bytesPerLine; }
};

class PixelBuffer {
public:
    PixelBuffer() = default;
    // Pixels of `size` whose values are not set; null when the memory cannot be had.
    PixelBuffer(QSize size, PixelLayout layout);

    bool isNull() const { return !bits_; }
    QSize size() const { return size_; }
    int width() const { return size_.width(); }
    int height() const { return size_.height(); }
    PixelLayout layout() const { return layout_; }
    // A multiple of 4.
    qsizetype bytesPerLine() const { return bytesPerLine_; }
    std::uint8_t* row(int y) { return bits_.get() + qsizetype(y) * bytesPerLine_; }
    const std::uint8_t* row(int y) const { return bits_.get() + qsizetype(y) * bytesPerLine_; }
    PixelView view() const { return {bits_.get(), size_, bytesPerLine_, layout_}; }

    // Hands the pixels over, leaving the buffer null; they are freed with std::free.
    std::uint8_t* release();

private:
    struct Free {
        void operator()(std::uint8_t* bits) const { std::free(bits); }
    };
    std::unique_ptr<std::uint8_t, Free> bits_;
    QSize size_;
    qsizetype bytesPerLine_ = 0;
    PixelLayout layout_ = PixelLayout::Rgbx;
};

} // namespace quillory::imaging
