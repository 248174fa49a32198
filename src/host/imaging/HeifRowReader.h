#pragma once
// Decodes the primary image of a HEIF file (HEIC from phones and cameras) with libheif and
// hands it out row by row as Rgbx, or Rgba when the image has an alpha plane. The file's own
// transformations (rotation and mirroring properties) are applied by the decoder; the EXIF
// orientation such a file may also carry is then not applied again (readExifOrientation
// answers 1), and is used only by files without such properties. The size is checked
// against the pixel cap before anything is decoded.

#include "imaging/RowSink.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>

#include <array>
#include <memory>

namespace quillory::imaging {

// True when the bytes begin with a HEIF file type box of a brand libheif reads.
bool looksLikeHeif(QByteArrayView bytes);

// Whether the file holds rotation or mirroring properties (irot, imir).
bool heifHasTransformations(QByteArrayView bytes);

// The EXIF data (TIFF header first) of the primary image; empty when it has none.
QByteArray heifExifTiff(QByteArrayView bytes);

// Colour parameters as HEIF files give them (nclx, H.273): the code points of the primaries and
// of the transfer characteristics, and the chromaticities of red, green, blue and white (x, y).
struct ColourParameters {
    int primaries = 2; // unspecified
    int transfer = 2;
    std::array<float, 8> chromaticities{};
};

// An ICC profile for colour parameters: their primaries and white point with the sRGB, BT.709
// or linear tone curve. Empty for BT.709 primaries (sRGB's own, shown as sRGB as every viewer
// does) and for curves a print cannot take (PQ, HLG: high dynamic range).
QByteArray profileForColourParameters(const ColourParameters& parameters);

// The ICC profile of the primary image, or one made from its colour parameters (nclx: Display
// P3 or BT.2020 primaries with the sRGB, BT.709 or linear curve); empty when it has neither,
// or its parameters are sRGB's (BT.709 primaries) or of high dynamic range.
QByteArray heifIccProfile(QByteArrayView bytes);

class HeifRowReader {
public:
    // Reads the file's boxes and the primary image's header. With a `target` (the longer side
    // wanted), a stored thumbnail that reaches it is decoded instead of the primary image. The
    // bytes must outlive the reader.
    explicit HeifRowReader(QByteArrayView bytes, quint32 target = 0);
    ~HeifRowReader();
    HeifRowReader(const HeifRowReader&) = delete;
    HeifRowReader& operator=(const HeifRowReader&) = delete;

    // Why the file cannot be read; empty when it can.
    QString error() const { return error_; }
    // The primary image's size after the file's transformations.
    QSize sourceSize() const { return sourceSize_; }
    // The size of the rows handed out: the primary image's, or the thumbnail's.
    QSize size() const { return size_; }
    PixelLayout layout() const { return layout_; }
    // The memory decoding takes: the decoded planes and the interleaved picture.
    quint64 memoryNeeded() const;

    // Decodes the image and hands every row to `sink`. False, with error() set, when the
    // data cannot be decoded.
    bool readRows(RowSink& sink);

    // The file's libheif context and its primary image.
    struct File;

private:
    void useThumbnailFor(quint32 target);

    std::unique_ptr<File> file_;
    QString error_;
    QSize sourceSize_;
    QSize size_;
    PixelLayout layout_ = PixelLayout::Rgbx;
};

} // namespace quillory::imaging
