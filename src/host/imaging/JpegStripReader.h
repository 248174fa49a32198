#pragma once
// Decodes a JPEG file a strip of rows at a time with libjpeg's scanline interface, at a
// reduced DCT scale (1/8, 1/4, 1/2 or full size), straight into a RowSink: the decoder keeps
// a few rows of its own and never a whole picture (only a file of several scans keeps its
// coefficients). Grey files give grey rows; YCbCr, RGB, CMYK and YCCK files give RGBX rows.

#include "imaging/RowSink.h"

#include <QByteArrayView>
#include <QSize>

#include <memory>

namespace quillory::imaging {

class JpegStripReader {
public:
    // Reads the file's header. The bytes must outlive the reader.
    explicit JpegStripReader(QByteArrayView bytes);
    ~JpegStripReader();
    JpegStripReader(const JpegStripReader&) = delete;
    JpegStripReader& operator=(const JpegStripReader&) = delete;

    // False when the header could not be read or its colour space is not taken.
    bool hasHeader() const;
    // The stored picture's size.
    QSize sourceSize() const;

    // The memory the decoder allocates to decode at eighths / 8 of the stored size, in bytes.
    quint64 memoryNeeded(int eighths) const;

    // Starts decoding at eighths / 8 of the stored size (each side rounded up); false when
    // the decoder refuses.
    bool start(int eighths);
    // The decoded size and pixel layout, once started.
    QSize size() const;
    PixelLayout layout() const;

    // Decodes every row into `sink`. A file cut short or damaged in its scans is decoded as
    // far as it goes, the rest filled in by the decoder, as image viewers do. False when the
    // decoder gives up part-way; the sink then has had only some of the rows.
    bool readRows(RowSink& sink);
    // True when the decoder met the end of the data, or a marker, before a scan was complete
    // and filled in the rest.
    bool endedEarly() const;

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
};

} // namespace quillory::imaging
