/*
 * Makes the inputs and reference pictures the imaging tests run on, holding every encoded file in
 * a byte array and touching no disk. Pictures start as generated pixels and go through an encoder:
 * Qt, TurboJPEG, libjpeg, libpng, giflib, or zlib with hand-built PNG chunks. Some helpers then
 * alter a finished file, patching a JPEG's frame header or writing an orientation tag. Others go
 * the other way and decode with Qt or TurboJPEG, to give pixels to compare against. The helpers
 * share no state, so each call stands alone.
 */
#include "imaging/ImagingFixtures.h"

#include "imaging/Rendition.h"
#include "imaging/RenditionService.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include "exif/Exiv2Headers.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace quillory::imaging::testing {

QImage photoLikeImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    // The seed is fixed, so a given size yields the same pixels on every run and two calls can be
    // compared. The unsigned multiplication below wraps modulo 2^32 by definition.
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so the noise runs from -8 to 7. One value serves all
            // three channels, which shifts brightness and not hue.
            const int noise = int(seed >> 28) - 8;
            // Integer halves: for 37 x 23 the red block is 18 x 11 pixels.
            const bool corner = x < width / 2 && y < height / 2;
            // Red rises from 40 to 190 across the width. The divisor is held at 1 or more so that
            // an image one pixel wide does not divide by zero; the other two channels do the same.
            const int r = corner ? 230 : 40 + 150 * x / std::max(1, width - 1);
            const int g = corner ? 30 : 60 + 120 * y / std::max(1, height - 1);
            const int b = corner ? 30 : 200 - 100 * (x + y) / std::max(1, width + height - 2);
            row[3 * x + 0] = uchar(std::clamp(r + noise, 0, 255));
            row[3 * x + 1] = uchar(std::clamp(g + noise, 0, 255));
            row[3 * x + 2] = uchar(std::clamp(b + noise, 0, 255));
        }
    }
    return image;
}

QByteArray encodeWithQt(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A negative quality leaves the writer's own default in force.
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        throw std::runtime_error("fixture encoding failed");
    return bytes;
}

namespace {
QByteArray turboJpeg(const QImage& image, int quality, int flags)
{
    // TJPF_RGB reads three bytes per pixel, so other formats are converted first. QImage pads rows
    // to four bytes (37 pixels take 111 bytes but 112 in memory), which is why the call below
    // passes bytesPerLine.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    tjhandle handle = tjInitCompress();
    // A null buffer makes TurboJPEG allocate the output itself. It must be released with tjFree,
    // after the bytes have been copied out.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.constBits(), rgb.width(), int(rgb.bytesPerLine()), rgb.height(), TJPF_RGB, &buffer, &size, TJSAMP_420,
                quality, flags);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    tjFree(buffer);
    tjDestroy(handle);
    return bytes;
}
} // namespace

QByteArray cameraJpeg(const QImage& image, int quality)
{
    return turboJpeg(image, quality, 0);
}

QByteArray progressiveJpeg(const QImage& image)
{
    return turboJpeg(image, 92, TJFLAG_PROGRESSIVE);
}

QImage wholeImageDecode(const QByteArray& jpeg, int eighths)
{
    tjhandle handle = tjInitDecompress();
    const auto* data = reinterpret_cast<const unsigned char*>(jpeg.constData());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    tjDecompressHeader3(handle, data, static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling, &colorspace);
    // Both sides round up, as TurboJPEG's own scaling does: 37 pixels at 3 eighths are 13.875, and
    // (111 + 7) / 8 gives 14. The decoder chooses its scale from the size asked for, so rounding
    // down could select a smaller one.
    QImage image((width * eighths + 7) / 8, (height * eighths + 7) / 8, QImage::Format_RGBX8888);
    const int status = tjDecompress2(handle, data, static_cast<unsigned long>(jpeg.size()), image.bits(), image.width(),
                                     int(image.bytesPerLine()), image.height(), TJPF_RGBX, 0);
    // The handle goes before the status is looked at, so the throw does not leak it.
    tjDestroy(handle);
    if (status != 0)
        throw std::runtime_error("reference decoding failed");
    return image;
}

QByteArray cmykJpeg(int width, int height)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before the compressor is created, because creation can
    // already report errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates this buffer with malloc and may replace it as it grows. Pointer and size
    // are final only after jpeg_finish_compress, and the caller frees the buffer.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    // The defaults are derived from in_color_space, so that field must be set first; quality is
    // then applied on top of them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(size_t(width) * 4);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            row[size_t(x) * 4 + 0] = uchar(255 * x / width); // cyan ramp
            row[size_t(x) * 4 + 1] = 40;
            row[size_t(x) * 4 + 2] = uchar(255 * info.next_scanline / JDIMENSION(height));
            row[size_t(x) * 4 + 3] = 10;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

QByteArray jpegClaiming(QByteArray jpeg, int width, int height)
{
    // Tries the baseline frame marker first and then the progressive one, patching the first match
    // only. A file with neither comes back unchanged.
    for (const char* frame : {"\xFF\xC0", "\xFF\xC2"}) {
        const qsizetype sof = jpeg.indexOf(frame);
        if (sof < 0)
            continue;
        // After the two marker bytes come a two-byte length and one byte of precision, so height
        // starts at offset 5 and width at 7, high byte first. A side of 15800 is 0x3DB8 and is
        // written as 3D B8.
        jpeg[sof + 5] = char(height >> 8);
        jpeg[sof + 6] = char(height & 0xff);
        jpeg[sof + 7] = char(width >> 8);
        jpeg[sof + 8] = char(width & 0xff);
        break;
    }
    return jpeg;
}

QByteArray withOrientation(const QByteArray& file, int orientation)
{
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(file.constData()), long(file.size()));
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    exif["Exif.Image.Orientation"] = uint16_t(orientation);
    image->setExifData(exif);
    image->writeMetadata();
    // writeMetadata rewrote the image held by this I/O object, not the caller's array. The result
    // is therefore read back from it, starting at offset 0.
    Exiv2::BasicIo& io = image->io();
    io.open();
    io.seek(0, Exiv2::BasicIo::beg);
    Exiv2::DataBuf data = io.read(long(io.size()));
    io.close();
    return QByteArray(reinterpret_cast<const char*>(data.pData_), qsizetype(data.size_));
}

QImage decode(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Pixels come back as stored, with any orientation tag ignored.
    reader.setAutoTransform(false);
    return reader.read();
}

namespace {
QByteArray bigEndian32(quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}
} // namespace

QByteArray pngChunk(const char* type, const QByteArray& data, std::optional<quint32> claimedLength)
{
    // The CRC covers type and data but not the length. A chunk with a false claimedLength thus
    // still carries the right CRC for its real contents, and the length is the only thing wrong
    // with it.
    const QByteArray body = QByteArray(type, 4) + data;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
    return bigEndian32(claimedLength.value_or(quint32(data.size()))) + body + bigEndian32(crc);
}

QByteArray zeroRgba64Png(int width, int height)
{
    QByteArray header = bigEndian32(quint32(width)) + bigEndian32(quint32(height));
    header += QByteArray("\x10\x06\x00\x00\x00", 5); // 16 bits, RGBA, not interlaced
    z_stream stream{};
    deflateInit(&stream, 9);
    // One filter byte, zero for no filtering, then eight bytes per pixel: 24001 bytes for a width
    // of 3000. The same row is fed for every line, so memory does not grow with the height.
    const std::vector<unsigned char> row(size_t(width) * 8 + 1, 0);
    QByteArray compressed;
    std::vector<unsigned char> out(1 << 16);
    // Runs one pass more than there are rows; the last has no input and only finishes the stream.
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = const_cast<unsigned char*>(row.data());
        stream.avail_in = last ? 0 : uInt(row.size());
        // A completely filled output buffer may mean more is pending, so deflate is called again
        // until it leaves room to spare.
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(reinterpret_cast<const char*>(out.data()), qsizetype(out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", compressed)
           + pngChunk("IEND", QByteArray());
}

namespace {
void appendPngBytes(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}
// Passed explicitly because libpng would replace a null flush function with its default, which
// treats the I/O pointer as a FILE.
void flushNothing(png_structp) {}
} // namespace

QByteArray interlacedPng(const QImage& image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
        throw std::runtime_error("fixture encoding failed");
    png_set_write_fn(png, &bytes, appendPngBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(rgba.width()), png_uint_32(rgba.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // libpng goes over the picture once per interlace pass, so it needs pointers to all rows at
    // once. They point into rgba, which must live until png_write_png returns.
    std::vector<png_bytep> rows(size_t(rgba.height()));
    for (int y = 0; y < rgba.height(); ++y)
        rows[size_t(y)] = const_cast<png_bytep>(rgba.constScanLine(y));
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

namespace {
// giflib takes any return value other than length as a failed write.
int appendGifBytes(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}
} // namespace

QByteArray gifFile(const GifPicture& picture)
{
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, appendGifBytes, &error);
    std::vector<GifColorType> colors;
    for (const QRgb rgb : picture.palette)
        colors.push_back(GifColorType{GifByteType(qRed(rgb)), GifByteType(qGreen(rgb)), GifByteType(qBlue(rgb))});
    // giflib returns null unless the number of colours is a power of two. The map stays ours and
    // is freed at the end.
    ColorMapObject* map = GifMakeMapObject(int(colors.size()), colors.data());
    // The version is written along with the screen descriptor, so it has to be chosen before that
    // call.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, picture.screen.width(), picture.screen.height(), 8, picture.background, map) == GIF_OK;
    if (picture.transparent >= 0) {
        // Flag 1 marks the transparent index as valid, the two zeros are the delay, and the index
        // comes last. The block applies to the frame that follows, so it precedes the image
        // descriptor.
        const GifByteType control[4] = {1, 0, 0, GifByteType(picture.transparent)};
        ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
    }
    const QRect& f = picture.frame;
    ok = ok && EGifPutImageDesc(gif, f.x(), f.y(), f.width(), f.height(), picture.interlaced, nullptr) == GIF_OK;
    // An interlaced frame is written in its four passes.
    std::vector<int> order;
    if (picture.interlaced) {
        // For 13 rows the passes write 0 8, then 4 12, then 2 6 10, then 1 3 5 7 9 11.
        for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
            for (int y = start; y < f.height(); y += step)
                order.push_back(y);
    } else {
        for (int y = 0; y < f.height(); ++y)
            order.push_back(y);
    }
    for (const int y : order) {
        // The indexes are stored in display order, so y selects the row whatever the writing
        // order. They must hold at least width x height entries.
        auto* line = const_cast<GifPixelType*>(picture.indexes.data() + size_t(y) * size_t(f.width()));
        ok = ok && EGifPutLine(gif, line, f.width()) == GIF_OK;
    }
    // Closing stands first in the expression so that it runs even after an earlier failure; it
    // also releases the giflib handle.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    if (!ok)
        throw std::runtime_error("fixture encoding failed");
    return bytes;
}

QImage renditionDisplayCopy(const QByteArray& file, quint32 thumbMax, quint32 displayMax)
{
    const RenditionResult result = makeRendition(file, thumbMax, displayMax);
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    const auto header = readRenditionHeader(result.bytes);
    if (!header)
        return {};
    // The display copy follows the fixed-size header and the thumbnail, so the thumbnail's length
    // is part of its offset.
    return QImage::fromData(result.bytes.mid(RenditionHeader::Size + header->thumbLen, header->displayLen));
}

} // namespace quillory::imaging::testing
