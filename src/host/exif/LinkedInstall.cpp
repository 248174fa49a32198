// Linking quillory-host-exif installs Exiv2's reading of the EXIF orientation before main. The
// library's link options name the variable below, so every program that links it keeps this
// object.
#include "exif/Exiv2Orientation.h"
#include "imaging/ExifOrientation.h"

namespace {

int installExiv2Reading()
{
    quillory::imaging::installExifOrientationReading(quillory::imaging::readExifOrientationWithExiv2);
    return 1;
}

} // namespace

extern "C" int quillory_host_exif_installed;
int quillory_host_exif_installed = installExiv2Reading();
