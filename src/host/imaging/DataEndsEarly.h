#pragma once
// Whether a picture's data ends before its last row (a file cut short), for callers that
// decode it by other means and still want to know. The row decoders that can tell (JPEG,
// PNG, GIF) read it at their smallest scale; nothing is kept.

#include <QByteArrayView>

namespace quillory::imaging {

// True when the bytes are a JPEG, PNG or GIF picture whose data ends early. False for whole
// pictures, for other formats and for bytes that do not decode at all.
bool dataEndsEarly(QByteArrayView bytes);

} // namespace quillory::imaging
