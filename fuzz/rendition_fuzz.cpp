// Feeds arbitrary bytes to the rendition maker: every input must give a rendition or an
// error text, without crashing, hanging or reading out of bounds.
//
//   cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
//         -DQUILLORY_BUILD_FUZZ=ON -DQUILLORY_BUILD_TESTS=OFF -DQUILLORY_BUILD_BENCH=OFF
//   cmake --build build/fuzz --target rendition_fuzz
//   fuzz/make-rendition-seeds    # JPEG, PNG and HEIC seeds with and without an ICC profile
//   QT_QPA_PLATFORM=offscreen build/fuzz/fuzz/rendition_fuzz -max_len=262144 -timeout=10 \
//         -rss_limit_mb=4096 fuzz/corpus/rendition
//
// The first input byte picks the maxima, the rest is the image file.
#include "exif/Exiv2Orientation.h"
#include "gui/HostGuiPart.h"
#include "imaging/ExifOrientation.h"
#include "imaging/Rendition.h"
#include "imaging/RenditionService.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt's image plugins are found through the application object and reached through the
    // host's Gui part; orientations are read by Exiv2.
    static QCoreApplication app(*argc, *argv);
    quillory::installGuiPart(quillory::hostGuiPart());
    quillory::imaging::installExifOrientationReading(quillory::imaging::readExifOrientationWithExiv2);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const quint32 thumbMax = 1 + (data[0] & 0x3f);        // 1 .. 64
    const quint32 displayMax = (data[0] & 0x80) ? 96 : 0; // with or without a display copy
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const quillory::imaging::RenditionResult result = quillory::imaging::makeRendition(bytes, thumbMax, displayMax);
    if (result.ok() == result.bytes.isEmpty() || (result.ok() && !quillory::imaging::isCompleteRendition(result.bytes)))
        std::abort();
    return 0;
}
