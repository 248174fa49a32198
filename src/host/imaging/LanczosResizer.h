#pragma once
// Separable Lanczos-3 resampling of 8-bit pictures, streamed: source rows go in top to
// bottom and each output row comes out as soon as the source rows it blends have arrived.
// Only those source rows are kept, in a ring; an output row is blended down the columns
// first, in floating point, then along the row, and rounded once. The filter weights are
// computed once per axis and the column blend runs over contiguous bytes in vector
// instructions.

#include "imaging/RowSink.h"

#include <QSize>

#include <memory>

namespace quillory::imaging {

// The size of `size` shrunk so its longest side is at most `maxSide`: unchanged when it
// already fits (never enlarged); otherwise each side becomes max(1, round(side × f)) with
// f = maxSide / longest side in double precision.
QSize fitWithin(QSize size, quint32 maxSide);

class LanczosRowResizer final : public RowSink {
public:
    // Resamples a picture of `from` pixels to `to` pixels (each side at least 1), handing
    // every finished row to `next`. A picture that keeps its size passes through
    // unchanged. Straight alpha is filtered premultiplied, so the colour of transparent
    // pixels does not bleed into their neighbours. Throws std::bad_alloc when memory runs
    // out.
    LanczosRowResizer(QSize from, QSize to, PixelLayout layout, RowSink& next);
    ~LanczosRowResizer() override;
    void takeRow(const std::uint8_t* row) override;

    // The memory such a resizer allocates, in bytes.
    static quint64 memoryNeeded(QSize from, QSize to, PixelLayout layout);

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace quillory::imaging
