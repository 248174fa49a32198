#include "ImageEncoder.h"

#include <QBuffer>
#include <QImageWriter>

#include <turbojpeg.h>

#include <memory>

namespace quillory::imaging {

namespace {
struct TjHandleDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
struct TjBufferDeleter {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

// Qt's PNG writer maps its 0-100 compression setting onto zlib levels 0-9; 11 gives level 1.
constexpr int FastPngCompression = 11;
} // namespace

EncodedImage encodeJpeg(const QImage& image, int quality)
{
    EncodedImage out;
    const QImage rgb = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull()) {
        out.error = QStringLiteral("not enough memory to encode the image");
        return out;
    }
    std::unique_ptr<void, TjHandleDeleter> handle(tjInitCompress());
    if (!handle) {
        out.error = QString::fromLatin1(tjGetErrorStr2(nullptr));
        return out;
    }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // No progressive or arithmetic flags: baseline with the standard Huffman tables.
    const int status = tjCompress2(handle.get(), rgb.constBits(), rgb.width(), int(rgb.bytesPerLine()), rgb.height(),
                                   TJPF_RGB, &buffer, &size, TJSAMP_444, quality, 0);
    std::unique_ptr<unsigned char, TjBufferDeleter> owned(buffer);
    if (status != 0) {
        out.error = QString::fromLatin1(tjGetErrorStr2(handle.get()));
        return out;
    }
    out.bytes = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    return out;
}

EncodedImage encodePng(const QImage& image)
{
    EncodedImage out;
    const QImage rgba =
        image.format() == QImage::Format_RGBA8888 ? image : image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull()) {
        out.error = QStringLiteral("not enough memory to encode the image");
        return out;
    }
    QBuffer buffer(&out.bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(FastPngCompression);
    if (!writer.write(rgba)) {
        out.error = writer.errorString();
        out.bytes.clear();
    }
    return out;
}

} // namespace quillory::imaging
