#pragma once
// Pictures handed on row by row, top to bottom: a decoder feeds resizers, resizers feed
// encoders, and no stage holds a whole picture that it does not need.

#include "imaging/PixelBuffer.h"

#include <QSize>

#include <cstdint>

namespace quillory::imaging {

class RowSink {
public:
    virtual ~RowSink() = default;
    // The picture's next row; the bytes are valid during the call only.
    virtual void takeRow(const std::uint8_t* row) = 0;
};

// Hands every row to two sinks, the first first.
class RowFanOut final : public RowSink {
public:
    RowFanOut(RowSink& first, RowSink& second)
        : first_(first)
        , second_(second)
    {
    }
    void takeRow(const std::uint8_t* row) override;

private:
    RowSink& first_;
    RowSink& second_;
};

// Gathers the rows of a picture into a buffer. Extra rows are ignored.
class ImageRowCollector final : public RowSink {
public:
    // The buffer is null when its memory cannot be had.
    ImageRowCollector(QSize size, PixelLayout layout);
    void takeRow(const std::uint8_t* row) override;

    bool hasImage() const { return !pixels_.isNull(); }
    bool complete() const { return !pixels_.isNull() && rows_ == pixels_.height(); }
    PixelBuffer takePixels() { return std::move(pixels_); }

private:
    PixelBuffer pixels_;
    int rows_ = 0;
};

// Hands a picture's rows to `sink`.
void sendRows(const PixelView& pixels, RowSink& sink);

} // namespace quillory::imaging
