#pragma once
// Encodes a drawn canvas into the bytes of an output file. JPEG goes to print: baseline,
// 4:4:4 (no chroma subsampling), accurate DCT, at the output's quality, read straight from
// the canvas's pixel rows. PNG is 8-bit RGBA and carries no resolution.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace quillory {

struct EncodedCanvas {
    QByteArray bytes;
    QString error; // set when encoding failed or produced no bytes
};

// The encoder quality of a 0…1 output quality: round(quality × 100), within 1…100.
int jpegQualityPercent(double quality);

EncodedCanvas encodeCanvasJpeg(const QImage& canvas, int qualityPercent);
EncodedCanvas encodeCanvasPng(const QImage& canvas);

// The JFIF density of a JPEG file set to `dpi` × `dpi` dots per inch, in place when the file
// starts with a JFIF segment, else by inserting one after the start marker. Other media
// types, and bytes that are not a JPEG, come back unchanged.
QByteArray stampJpegDpi(QByteArray bytes, const QString& mediaType, int dpi = 300);

} // namespace quillory
