#include "imaging/ExifOrientation.h"

#include "imaging/Exiv2Headers.h"

#include <cstring>
#include <mutex>

namespace quillory::imaging {

namespace {

std::mutex xmpMutex;

void lockXmp(void*, bool lock)
{
    if (lock)
        xmpMutex.lock();
    else
        xmpMutex.unlock();
}

// Exiv2 logs every oddity of a damaged file to the console and its XMP toolkit needs a
// one-time set-up before threads use it.
void prepareExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::LogMsg::setHandler(nullptr);
        Exiv2::XmpParser::initialize(lockXmp, nullptr);
    });
}

bool isIntegerType(Exiv2::TypeId type)
{
    switch (type) {
    case Exiv2::unsignedByte:
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
    case Exiv2::signedByte:
    case Exiv2::signedShort:
    case Exiv2::signedLong:
    case Exiv2::tiffIfd:
        return true;
    default:
        return false;
    }
}

} // namespace

int readExifOrientation(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return 1;
    prepareExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()),
                                               static_cast<long>(bytes.size()));
        if (!image.get())
            return 1;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (it == exif.end() || it->count() == 0 || !isIntegerType(it->typeId()))
            return 1;
        const long value = it->toLong(0);
        return value >= 1 && value <= 8 ? int(value) : 1;
    } catch (...) {
        return 1;
    }
}

namespace {

// out(x, y) = in(mapX(x, y), mapY(x, y)), with the output transposed for orientations 5 to 8.
template <int Bytes>
void remap(const QImage& in, QImage& out, int orientation)
{
    const int w = in.width(), h = in.height();
    const int outW = out.width(), outH = out.height();
    const uchar* src = in.constBits();
    const qsizetype srcStride = in.bytesPerLine();
    for (int y = 0; y < outH; ++y) {
        uchar* dst = out.scanLine(y);
        // Each output row walks the source along a row or a column, in some direction.
        qsizetype start = 0, step = 0;
        switch (orientation) {
        case 2: start = qsizetype(y) * srcStride + qsizetype(w - 1) * Bytes; step = -Bytes; break;
        case 3: start = qsizetype(h - 1 - y) * srcStride + qsizetype(w - 1) * Bytes; step = -Bytes; break;
        case 4: start = qsizetype(h - 1 - y) * srcStride; step = Bytes; break;
        case 5: start = qsizetype(y) * Bytes; step = srcStride; break;                                    // in(y, x)
        case 6: start = qsizetype(h - 1) * srcStride + qsizetype(y) * Bytes; step = -srcStride; break;    // in(y, H-1-x)
        case 7: start = qsizetype(h - 1) * srcStride + qsizetype(w - 1 - y) * Bytes; step = -srcStride; break; // in(W-1-y, H-1-x)
        case 8: start = qsizetype(w - 1 - y) * Bytes; step = srcStride; break;                            // in(W-1-y, x)
        default: break;
        }
        const uchar* p = src + start;
        for (int x = 0; x < outW; ++x, p += step, dst += Bytes)
            std::memcpy(dst, p, Bytes);
    }
}

} // namespace

QImage applyExifOrientation(const QImage& image, int orientation)
{
    if (orientation < 2 || orientation > 8 || image.isNull())
        return image;
    const bool transposed = orientation >= 5;
    QImage out(transposed ? image.height() : image.width(), transposed ? image.width() : image.height(), image.format());
    if (out.isNull())
        return QImage();
    switch (image.depth()) {
    case 8: remap<1>(image, out, orientation); break;
    case 24: remap<3>(image, out, orientation); break;
    case 32: remap<4>(image, out, orientation); break;
    default: {
        // Formats this service does not produce; Qt's transform serves them.
        QTransform t;
        switch (orientation) {
        case 2: return image.mirrored(true, false);
        case 3: return image.mirrored(true, true);
        case 4: return image.mirrored(false, true);
        case 5: return image.transformed(t.rotate(90)).mirrored(true, false);
        case 6: return image.transformed(t.rotate(90));
        case 7: return image.transformed(t.rotate(270)).mirrored(true, false);
        default: return image.transformed(t.rotate(270));
        }
    }
    }
    return out;
}

} // namespace quillory::imaging
