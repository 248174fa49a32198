#pragma once
// Pictures handed on row by row, top to bottom: a decoder feeds resizers, resizers feed
// encoders, and no stage holds a whole picture that it does not need.

#include <QImage>
#include <QSize>

#include <cstdint>
#include <optional>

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
QImage::Format imageFormatOf(PixelLayout layout);
// The layout of an image format; nothing for formats other than the four above.
std::optional<PixelLayout> layoutOf(QImage::Format format);

class RowSink {
public:
    virtual ~RowSink() = default;
    // The picture's next row; the bytes are valid during the call only.
    virtual void takeRow(const std::uint8_t* row) = 0;
};

// Hands every row to two sinks, the first first.
class RowFanOut final : public RowSink {
public:
    RowFanOut(RowSink& first, RowSink& second) : first_(first), second_(second) {}
    void takeRow(const std::uint8_t* row) override;

private:
    RowSink& first_;
    RowSink& second_;
};

// Gathers the rows of a picture into an image. Extra rows are ignored.
class ImageRowCollector final : public RowSink {
public:
    // The image is null when its memory cannot be had.
    ImageRowCollector(QSize size, PixelLayout layout);
    void takeRow(const std::uint8_t* row) override;

    bool hasImage() const { return !image_.isNull(); }
    bool complete() const { return !image_.isNull() && rows_ == image_.height(); }
    QImage takeImage() { return std::move(image_); }

private:
    QImage image_;
    int rows_ = 0;
};

// Hands an image's rows to `sink`; the image's format must be one of a layout.
void sendRows(const QImage& image, RowSink& sink);

} // namespace quillory::imaging
