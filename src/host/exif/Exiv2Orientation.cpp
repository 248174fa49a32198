/*
 * Reads a photo's orientation tag through Exiv2 and answers a number from 1 to 8. Whatever goes
 * wrong, from empty input to an exception, ends in 1, so callers need no error path. The library
 * is prepared on the first non-empty read, before an image is opened.
 */
#include "exif/Exiv2Orientation.h"

#include "exif/Exiv2Headers.h"

#include <mutex>

namespace quillory::imaging {

namespace {

// Shared by all XMP work in the process, through the callback below.
std::mutex xmpMutex;

// Exiv2 calls this with true to enter its XMP toolkit and false to leave it; the unused pointer is
// the nullptr given to initialize.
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
    // Concurrent first callers wait here until the set-up has finished, so none goes on with a
    // half-prepared library.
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

int readExifOrientationWithExiv2(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return 1;
    prepareExiv2();
    try {
        auto image =
            Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()), static_cast<long>(bytes.size()));
        if (!image.get())
            return 1;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        // A tag stored as text or as a fraction counts as absent instead of being converted to a
        // number.
        if (it == exif.end() || it->count() == 0 || !isIntegerType(it->typeId()))
            return 1;
        const long value = it->toLong(0);
        // A stored 6 is returned as 6, while 0 or 9 becomes 1.
        return value >= 1 && value <= 8 ? int(value) : 1;
    } catch (...) {
        // Exiv2 throws for data it cannot recognise or parse, and no exception may reach the
        // caller.
        return 1;
    }
}

} // namespace quillory::imaging
