#pragma once
// Decodes a JPEG file a strip of rows at a time with libjpeg's scanline interface, at a
// reduced DCT scale (1/8, 1/4, 1/2 or full size), straight into a RowSink: the decoder keeps
// a few rows of its own and never a whole picture. Grey files give grey rows; YCbCr and RGB
// files give RGBX rows. Other colour spaces (CMYK, YCCK) are not taken.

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

private:
    struct Decoder;
    std::unique_ptr<Decoder> decoder_;
};

} // namespace quillory::imaging
