#include "imaging/ImagingFixtures.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include "imaging/Exiv2Headers.h"

#include <cstdio>
#include <jpeglib.h>
#include <turbojpeg.h>

#include <stdexcept>
#include <vector>

namespace quillory::imaging::testing {

QImage photoLikeImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28) - 8;
            const bool corner = x < width / 2 && y < height / 2;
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
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        throw std::runtime_error("fixture encoding failed");
    return bytes;
}

namespace {
QByteArray turboJpeg(const QImage& image, int quality, int flags)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    tjhandle handle = tjInitCompress();
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    tjCompress2(handle, rgb.constBits(), rgb.width(), int(rgb.bytesPerLine()), rgb.height(), TJPF_RGB, &buffer, &size,
                TJSAMP_420, quality, flags);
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
    QImage image((width * eighths + 7) / 8, (height * eighths + 7) / 8, QImage::Format_RGBX8888);
    const int status = tjDecompress2(handle, data, static_cast<unsigned long>(jpeg.size()), image.bits(), image.width(),
                                     int(image.bytesPerLine()), image.height(), TJPF_RGBX, 0);
    tjDestroy(handle);
    if (status != 0)
        throw std::runtime_error("reference decoding failed");
    return image;
}

QByteArray cmykJpeg(int width, int height)
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(size_t(width) * 4);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            row[size_t(x) * 4 + 0] = uchar(255 * x / width);  // cyan ramp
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

QByteArray withOrientation(const QByteArray& file, int orientation)
{
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(file.constData()), long(file.size()));
    image->readMetadata();
    Exiv2::ExifData exif = image->exifData();
    exif["Exif.Image.Orientation"] = uint16_t(orientation);
    image->setExifData(exif);
    image->writeMetadata();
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
    reader.setAutoTransform(false);
    return reader.read();
}

} // namespace quillory::imaging::testing
