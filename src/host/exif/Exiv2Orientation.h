#pragma once
// The EXIF orientation as Exiv2 reads it (imaging/ExifOrientation.h says what it answers).
// quillory-host-exif is the one library of the host that links Exiv2; linking it installs this
// reading (exif/LinkedInstall.cpp).

#include <QByteArray>

namespace quillory::imaging {

int readExifOrientationWithExiv2(const QByteArray& bytes);

} // namespace quillory::imaging
