#pragma once
// Decodes a PNG file with libpng one row at a time, straight into a RowSink: 16-bit samples
// are rounded to 8 bits, palettes and low bit depths expanded, and grey, grey with alpha,
// palette and colour files handed out as Grey, Rgbx or Rgba rows. Only an interlaced file,
// whose rows arrive in seven passes, is gathered whole, at 8 bits.
//
// Before libpng sees the file its chunk list is walked: a chunk whose length runs past the
// end of the file is refused, so a forged length never makes the library allocate it.

#include "imaging/RowSink.h"

#include <QByteArrayView>
#include <QSize>
#include <QString>

#include <memory>

namespace quillory::imaging {

// True when the bytes begin with the PNG signature.
bool looksLikePng(QByteArrayView bytes);

// Why the chunks of a PNG file do not fit in it ("Corrupt PNG: ..."); empty when every chunk
// up to IEND (or the end of the file) lies within the file.
QString pngChunkError(QByteArrayView bytes);

class PngRowReader {
public:
    // Checks the chunks and reads the header. The bytes must outlive the reader.
    explicit PngRowReader(QByteArrayView bytes);
    ~PngRowReader();
    PngRowReader(const PngRowReader&) = delete;
    PngRowReader& operator=(const PngRowReader&) = delete;

    // Why the file cannot be read; empty when it can.
    QString error() const;
    QSize size() const;
    PixelLayout layout() const;
    // The memory the reader allocates while reading, in bytes.
    quint64 memoryNeeded() const;

    // Decodes every row into `sink`. A file whose image data ends early is decoded as far as
    // it goes, the missing rows handed out as zeros, and truncated() says so. False, with
    // error() set, when the data is damaged.
    bool readRows(RowSink& sink);
    bool truncated() const;

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
};

} // namespace quillory::imaging
