#pragma once
// Encodes an output canvas as a print JPEG while it is drawn: rows arrive band by band and
// are compressed as they come, so the whole canvas never needs to exist. Baseline, 4:4:4
// (no chroma subsampling), the accurate integer DCT, the standard tables scaled by the
// quality, and the JFIF density in dots per inch. Rows are read straight from the
// painter's 32-bit pixels, through the host's row encoder.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace quillory {

class PrintJpegWriter {
public:
    // `dpi` 0 records no density.
    PrintJpegWriter(QSize size, int qualityPercent, int dpi = 0);
    ~PrintJpegWriter();
    PrintJpegWriter(const PrintJpegWriter&) = delete;
    PrintJpegWriter& operator=(const PrintJpegWriter&) = delete;

    // The first `count` rows of `rows` (Format_RGB32 or ARGB32 of the canvas's width).
    void writeRows(const QImage& rows, int count);
    // The file once every row has arrived; else empty, with error() set.
    QByteArray finish();
    QString error() const;

private:
    struct Compressor;
    std::unique_ptr<Compressor> compressor_;
};

} // namespace quillory
