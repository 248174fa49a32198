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
void remap(const std::uint8_t* src, int w, int h, qsizetype srcStride, std::uint8_t* out, qsizetype outStride,
           int orientation)
{
    const bool transposed = orientation >= 5;
    const int outW = transposed ? h : w, outH = transposed ? w : h;
    for (int y = 0; y < outH; ++y) {
        std::uint8_t* dst = out + qsizetype(y) * outStride;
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

void orientPixels(const std::uint8_t* source, QSize size, qsizetype sourceStride, int bytesPerPixel,
                  std::uint8_t* target, qsizetype targetStride, int orientation)
{
    switch (bytesPerPixel) {
    case 1: remap<1>(source, size.width(), size.height(), sourceStride, target, targetStride, orientation); break;
    case 3: remap<3>(source, size.width(), size.height(), sourceStride, target, targetStride, orientation); break;
    case 4: remap<4>(source, size.width(), size.height(), sourceStride, target, targetStride, orientation); break;
    default: break;
    }
}

PixelBuffer applyExifOrientation(const PixelView& pixels, int orientation)
{
    if (pixels.isNull())
        return PixelBuffer();
    if (!turnsOrMirrors(orientation)) {
        PixelBuffer copy(pixels.size, pixels.layout);
        if (!copy.isNull())
            for (int y = 0; y < pixels.height(); ++y)
                std::memcpy(copy.row(y), pixels.row(y), size_t(pixels.width()) * size_t(bytesPerPixel(pixels.layout)));
        return copy;
    }
    PixelBuffer out(orientation >= 5 ? pixels.size.transposed() : pixels.size, pixels.layout);
    if (!out.isNull())
        orientPixels(pixels.bits, pixels.size, pixels.bytesPerLine, bytesPerPixel(pixels.layout), out.row(0),
                     out.bytesPerLine(), orientation);
    return out;
}

} // namespace quillory::imaging
