#pragma once
// The ICC colour profile a photo's file carries: JPEG APP2 "ICC_PROFILE" segments joined in
// their sequence order, PNG's compressed iCCP chunk, WebP's ICCP chunk, TIFF's tag 34675 and
// a HEIF image's colr box.
// Only the file's structure is read here; whether the profile itself is sound is the colour
// conversion's question.

#include <QByteArray>
#include <QByteArrayView>

namespace quillory::imaging {

// Profiles larger than this are not read (no real profile comes near it).
inline constexpr qsizetype MaxIccProfileBytes = 16 * 1024 * 1024;

struct EmbeddedIccProfile {
    QByteArray bytes; // empty when the file carries none or its pieces do not fit together
    // Why a profile the file announces could not be put together: a missing or repeated
    // JPEG segment, an iCCP chunk that does not inflate, a tag pointing outside the file.
    QByteArray problem;
};

EmbeddedIccProfile readEmbeddedIccProfile(QByteArrayView file);

} // namespace quillory::imaging
