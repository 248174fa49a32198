#pragma once
// Reduced copies of a photo made in this process with Qt's image readers: the import route of
// last resort, and display copies for photos the host cannot serve by path. Decoding applies
// the EXIF orientation; copies are scaled smoothly and never enlarged. A file whose data ends
// early is said so (Qt's readers fill the rest in silently; the host's row decoders tell).
// Every function here is thread-safe and meant to run off the GUI thread.

#include "document/Album.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace quillory {

inline constexpr int kThumbnailMax = 400; // longer side of a thumbnail, in pixels
inline constexpr int kDisplayMax = 1400;  // longer side of a display copy, in pixels
inline constexpr int kThumbnailJpegQuality = 82;
inline constexpr int kCopyJpegQuality = 90;

// Copies of a file whose media type names png, webp, gif or svg are PNG (which keeps
// transparency); of anything else JPEG.
bool copiesArePng(const QString& mediaType);

// The size of a copy at most `maxSide` long: the natural size scaled by min(1, maxSide / longer
// side), each side rounded and at least 1.
QSize copySize(QSize natural, int maxSide);

// Aspect ratio of a decoded picture: width / height, 1 when that is not a positive number.
double pictureAspect(QSize natural);

struct InProcessRenditions {
    double aspectRatio = 1;
    Bytes thumbnail; // null when the file did not decode or encode
    Bytes display;
    QString error;           // why there are no copies
    bool endedEarly = false; // the file's picture data ends before its last row
};

// The thumbnail (JPEG at quality 82, or PNG) and the display copy (JPEG at quality 90, or PNG)
// of an image file's bytes, both from one decode.
InProcessRenditions makeInProcessRenditions(const Bytes& file, const QString& mediaType, int thumbMax = kThumbnailMax,
                                            int displayMax = kDisplayMax);

// A copy of an image file at most `maxSide` long, encoded like a display copy.
struct ScaledDownCopy {
    enum class Outcome { Undecodable, FitsAlready, Made, NotEncoded };
    Outcome outcome = Outcome::Undecodable;
    Bytes bytes;             // set when made
    bool endedEarly = false; // the file decoded, but its picture data ends before its last row
};
ScaledDownCopy scaleDownInProcess(const Bytes& file, const QString& mediaType, int maxSide = kDisplayMax);

} // namespace quillory
