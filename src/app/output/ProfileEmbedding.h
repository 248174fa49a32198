#pragma once
// Puts the output's ICC profile into an encoded file: a JPEG gets APP2 "ICC_PROFILE" segments
// after its JFIF header (the profile split into numbered pieces of at most 65,519 bytes, as
// the ICC's embedding rules ask), a PNG an iCCP chunk after its header (the profile
// compressed, under its name). Files in sRGB carry no profile, so nothing is added for them.

#include <QByteArray>
#include <QString>

namespace quillory {

// `jpeg` with `profile` embedded; unchanged when it is not a JPEG file or the profile is empty.
QByteArray jpegWithIccProfile(QByteArray jpeg, const QByteArray& profile);

// `png` with `profile` embedded as an iCCP chunk named `name` (Latin-1, 1–79 characters,
// "ICC profile" when none fits); unchanged when it is not a PNG file or the profile is empty.
QByteArray pngWithIccProfile(QByteArray png, const QByteArray& profile, const QString& name);

} // namespace quillory
