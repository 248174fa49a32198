#pragma once
// Decodes photo bytes into 8-bit pixels, row by row, within the process's decode budget.
// JPEG files are decoded by libjpeg-turbo at the smallest DCT scale that still covers the
// requested size, a strip of rows at a time; PNG files by libpng and GIF files by giflib, a
// row at a time; HEIF (HEIC) files whole by libheif. Everything else (and any JPEG that route
// cannot take) is decoded whole by Qt's image readers, which recognise the format from the
// content, at a reduced size when the reader can decode one (GeneralImageReader.h). Only JPEG,
// PNG, WebP, TIFF, GIF, BMP and HEIF are accepted.

#include "imaging/DecodeBudget.h"
#include "imaging/RowSink.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>

#include <memory>

namespace quillory::imaging {

// Images with more pixels than this are refused before their pixels are allocated. Fuzzing
// builds lower it so that a forged header cannot make every run allocate gigabytes.
#ifndef QUILLORY_MAX_SOURCE_PIXELS
#define QUILLORY_MAX_SOURCE_PIXELS 250000000
#endif
inline constexpr quint64 MaxSourcePixels = QUILLORY_MAX_SOURCE_PIXELS;

// The requested longest side of a decode: `target` with 0 read as 1 and values above 65535
// read as 65535.
quint32 clampDecodeTarget(quint32 target);

// The DCT scale, in eighths (1, 2, 4 or 8), at which a width × height JPEG is decoded so that
// one side still reaches `target`.
int jpegScaleEighths(quint32 width, quint32 height, quint32 target);

// A picture opened for reading row by row, for a caller that needs at most `target` pixels
// on its longest side (the larger of its maxima). The constructor reads only the header.
//
//     RowDecoder decoder(bytes, target);
//     do {
//         if (!decoder.error().isEmpty()) ... fail with it
//         if (!decoder.start(bytes the sinks need for decoder.size())) ... fail with error()
//         ... build the sinks for decoder.size() and decoder.layout()
//     } while (!decoder.readRows(sinks));
//     if (!decoder.error().isEmpty()) ... fail with it
//
// readRows answers false only when the JPEG route gave up part-way: the decoder has then
// switched to the general route, whose size may differ, and the rows go again.
class GeneralImageReader;

class RowDecoder {
public:
    // The bytes must outlive the decoder.
    RowDecoder(QByteArrayView bytes, quint32 target);
    ~RowDecoder();
    RowDecoder(const RowDecoder&) = delete;
    RowDecoder& operator=(const RowDecoder&) = delete;

    // Why the picture cannot be decoded; empty when it can.
    QString error() const { return error_; }
    // The stored picture's size, before any scaling (not turned by its EXIF orientation).
    QSize sourceSize() const { return sourceSize_; }
    // The size and layout of the rows handed out: Grey, Rgbx or Rgba (straight alpha). The
    // size is known from the header; the layout of a picture Qt decodes once started.
    QSize size() const { return size_; }
    PixelLayout layout() const { return layout_; }

    // Waits until the decode budget holds this decode's peak (its own, estimated from the
    // header, plus `sinkBytes` for the stages its rows go through), then makes the picture
    // ready to read. False, with error() set, when the peak is larger than the whole budget
    // or the picture cannot be decoded.
    bool start(quint64 sinkBytes);

    bool readRows(RowSink& sink);

    // True when the picture's data ended before its last row, the rest filled in.
    bool truncated() const { return truncated_; }

private:
    enum class Route { None, Jpeg, Png, Gif, Heif, Qt };
    struct Readers;
    void openGeneral();
    void takeGeneralFacts();
    bool decodeGeneral();
    quint64 ownMemoryNeeded() const;

    QByteArrayView bytes_;
    quint32 target_;
    Route route_ = Route::None;
    std::unique_ptr<Readers> readers_;
    DecodeBudget::Lease lease_;
    QString error_;
    QSize sourceSize_;
    QSize size_;
    PixelLayout layout_ = PixelLayout::Rgbx;
    int jpegEighths_ = 8;
    bool started_ = false;
    bool truncated_ = false;
};

// Shared with the general route: whether a picture has more pixels than MaxSourcePixels, the
// refusal that says so, and a size scaled by eighths (rounded up) as the DCT scales give it.
bool exceedsPixelCap(QSize size);
QString tooLargeText(QSize size);
QSize scaledByEighths(QSize size, int eighths);

} // namespace quillory::imaging
