/*
 * Reads a picture's EXIF orientation and rearranges pixels to match it. Reading goes through an
 * installed function, fetched from an optional loader when none is set; EXIF data from a HEIF file
 * is first wrapped as a tiny JPEG so that the same function can read it. Turning runs through one
 * template, compiled for pixels of one, three and four bytes. Orientation 1, meaning no change, is
 * the answer when there is nothing to read or no function to read it.
 */
#include "imaging/ExifOrientation.h"

#include "imaging/HeifRowReader.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace quillory::imaging {

namespace {

std::atomic<ExifOrientationReading> installedReading{nullptr};
std::atomic<ExifOrientationLoader> loader{nullptr};
std::once_flag loading;

} // namespace

void installExifOrientationReading(ExifOrientationReading read)
{
    installedReading.store(read);
}

void setExifOrientationLoader(ExifOrientationLoader load)
{
    loader.store(load);
}

int readExifOrientation(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return 1;
    if (looksLikeHeif(bytes)) {
        // A HEIF file's own rotation and mirroring are applied by its decoder; without them,
        // its EXIF data is read as a JPEG's would be.
        const QByteArray tiff = heifHasTransformations(bytes) ? QByteArray() : heifExifTiff(bytes);
        // A JPEG segment's 16-bit length counts its own two bytes and the six of the Exif header,
        // which leaves 0xFFFF - 8 = 65527 for the TIFF data.
        if (tiff.isEmpty() || tiff.size() > 0xFFFF - 8)
            return 1;
        // The length is given because the literal contains zero bytes, at which a plain conversion
        // would stop.
        const QByteArray segment = QByteArray("Exif\0\0", 6) + tiff;
        const qsizetype length = segment.size() + 2;
        // The length goes high byte first: 1000 bytes of TIFF make a length of 1008, written as 03
        // F0. The wrapped bytes start as a JPEG, so the nested call takes the ordinary path below.
        return readExifOrientation(QByteArray("\xFF\xD8\xFF\xE1", 4) + char(length >> 8) + char(length & 0xFF) + segment
                                   + QByteArray("\xFF\xD9", 2));
    }
    ExifOrientationReading read = installedReading.load();
    if (!read) {
        // Several threads may arrive together: one runs the loader while the others wait for it. A
        // loader that yields nothing is not asked again, but a function installed later is still
        // found by the load above.
        std::call_once(loading, [] {
            if (const ExifOrientationLoader load = loader.load())
                if (const ExifOrientationReading loaded = load())
                    installedReading.store(loaded);
        });
        read = installedReading.load();
    }
    return read ? read(bytes) : 1;
}

namespace {

// out(x, y) = in(mapX(x, y), mapY(x, y)), with the output transposed for orientations 5 to 8.
template <int Bytes>
void remap(const std::uint8_t* src, int w, int h, qsizetype srcStride, std::uint8_t* out, qsizetype outStride, int orientation)
{
    const bool transposed = orientation >= 5;
    const int outW = transposed ? h : w, outH = transposed ? w : h;
    for (int y = 0; y < outH; ++y) {
        std::uint8_t* dst = out + qsizetype(y) * outStride;
        // Each output row walks the source along a row or a column, in some direction.
        qsizetype start = 0, step = 0;
        // start is the byte offset of the row's first source pixel and step the distance to the
        // next: plus or minus Bytes walks along a source row, plus or minus srcStride along a
        // column.
        switch (orientation) {
        case 2:
            start = qsizetype(y) * srcStride + qsizetype(w - 1) * Bytes;
            step = -Bytes;
            break;
        case 3:
            start = qsizetype(h - 1 - y) * srcStride + qsizetype(w - 1) * Bytes;
            step = -Bytes;
            break;
        case 4:
            start = qsizetype(h - 1 - y) * srcStride;
            step = Bytes;
            break;
        case 5:
            start = qsizetype(y) * Bytes;
            step = srcStride;
            break; // in(y, x)
        case 6:
            // For a 3 × 2 picture with one-byte pixels and a stride of 3, output row 0 starts at
            // offset 3 and steps by -3. It reads bytes 3 and 0, the left column from the bottom
            // up, which is a clockwise quarter turn.
            start = qsizetype(h - 1) * srcStride + qsizetype(y) * Bytes;
            step = -srcStride;
            break; // in(y, H-1-x)
        case 7:
            start = qsizetype(h - 1) * srcStride + qsizetype(w - 1 - y) * Bytes;
            step = -srcStride;
            break; // in(W-1-y, H-1-x)
        case 8:
            start = qsizetype(w - 1 - y) * Bytes;
            step = srcStride;
            break; // in(W-1-y, x)
        // The callers rule out other values with turnsOrMirrors; with start and step left at 0,
        // the first pixel would fill the whole output.
        default:
            break;
        }
        const std::uint8_t* p = src + start;
        for (int x = 0; x < outW; ++x, p += step, dst += Bytes)
            std::memcpy(dst, p, Bytes);
    }
}

} // namespace

bool turnsOrMirrors(int orientation)
{
    return orientation >= 2 && orientation <= 8;
}

// The target must already have the turned size, with width and height swapped for 5 to 8, and must
// not overlap the source, which is read in a different order than the target is written. Other
// pixel sizes write nothing.
void orientPixels(const std::uint8_t* source, QSize size, qsizetype sourceStride, int bytesPerPixel, std::uint8_t* target,
                  qsizetype targetStride, int orientation)
{
    switch (bytesPerPixel) {
    case 1:
        remap<1>(source, size.width(), size.height(), sourceStride, target, targetStride, orientation);
        break;
    case 3:
        remap<3>(source, size.width(), size.height(), sourceStride, target, targetStride, orientation);
        break;
    case 4:
        remap<4>(source, size.width(), size.height(), sourceStride, target, targetStride, orientation);
        break;
    default:
        break;
    }
}

PixelBuffer applyExifOrientation(const PixelView& pixels, int orientation)
{
    if (pixels.isNull())
        return PixelBuffer();
    if (!turnsOrMirrors(orientation)) {
        // Even an unchanged picture is answered as a new buffer, so the result does not depend on
        // the view's memory. Rows are copied one by one because the two strides may differ.
        PixelBuffer copy(pixels.size, pixels.layout);
        if (!copy.isNull())
            for (int y = 0; y < pixels.height(); ++y)
                std::memcpy(copy.row(y), pixels.row(y), size_t(pixels.width()) * size_t(bytesPerPixel(pixels.layout)));
        return copy;
    }
    // If the allocation fails, the null buffer is returned as it is, so callers must test for it.
    PixelBuffer out(orientation >= 5 ? pixels.size.transposed() : pixels.size, pixels.layout);
    if (!out.isNull())
        orientPixels(pixels.bits, pixels.size, pixels.bytesPerLine, bytesPerPixel(pixels.layout), out.row(0), out.bytesPerLine(),
                     orientation);
    return out;
}

} // namespace quillory::imaging
