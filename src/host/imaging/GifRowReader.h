#pragma once
// Decodes the first frame of a GIF file with giflib, one row of its canvas at a time,
// straight into a RowSink, as Qt's reader shows it: the frame drawn at its place on the
// logical screen, the rest of the screen cleared to the background colour (or transparent).
// Rows come out as Rgba when the frame has a transparent colour, else Rgbx. Only an
// interlaced frame, whose rows arrive in four passes, is gathered whole, one byte a pixel.

#include "imaging/RowSink.h"

#include <QByteArrayView>
#include <QSize>
#include <QString>

#include <memory>

namespace quillory::imaging {

// True when the bytes begin with a GIF signature.
bool looksLikeGif(QByteArrayView bytes);

class GifRowReader {
public:
    // Reads the file up to its first frame's descriptor. The bytes must outlive the reader.
    explicit GifRowReader(QByteArrayView bytes);
    ~GifRowReader();
    GifRowReader(const GifRowReader&) = delete;
    GifRowReader& operator=(const GifRowReader&) = delete;

    // Why the file cannot be read; empty when it can.
    QString error() const;
    // The canvas: the picture's size.
    QSize size() const;
    PixelLayout layout() const;
    // The memory the reader allocates while reading, in bytes.
    quint64 memoryNeeded() const;

    // Decodes every row into `sink`. A frame whose data ends early is shown as far as it
    // goes, the rest cleared, and truncated() says so.
    void readRows(RowSink& sink);
    bool truncated() const;

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
};

} // namespace quillory::imaging
