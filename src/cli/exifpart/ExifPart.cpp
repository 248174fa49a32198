// The EXIF part of quillory-cli (Routing.h): Exiv2's reading of the orientation, which the host
// part loads the first time a photo's orientation is read (on the thread beside the decoder),
// so that Exiv2 stays out of its start-up.
#include "exif/Exiv2Orientation.h"
#include "imaging/ExifOrientation.h"

extern "C" __attribute__((visibility("default"))) quillory::imaging::ExifOrientationReading quillory_cli_exif_reading()
{
    return quillory::imaging::readExifOrientationWithExiv2;
}
