#pragma once
// Makes the pictures of one spread at the size each is drawn. A JPEG original is decoded at
// the smallest DCT scale that still covers its frame and reduced with the Lanczos-3 filter
// to exactly its drawn size. Pictures whose rows come in drawing order are streamed while
// the spread is drawn band by band (their decoders run beside the painter); the others
// (turned by their EXIF orientation, mirrored top to bottom, rotated past their rows'
// order, or placed twice) are decoded whole on the loader's threads, one spread ahead.

#include "output/RenderImageTable.h"
#include "output/SpreadPictures.h"

#include <QFuture>
#include <QRectF>
#include <QThreadPool>

#include <memory>
#include <optional>
#include <vector>

namespace quillory {

class CommandBus;
class PictureStream;

// A spread's pictures being made.
class PendingPictures {
public:
    // Waits for the pictures decoded whole; those that could not be had are left out.
    SpreadPictures take();
    // Waits until every streamed picture's decoder has started.
    void waitStarted();

private:
    friend class SpreadPictureLoader;
    struct Item {
        PlacedPhoto placed;
        std::shared_ptr<PictureStream> stream;
        QFuture<QImage> whole;
        bool hasWhole = false;
    };
    std::vector<Item> items_;
};

class SpreadPictureLoader {
public:
    // At most this many pictures of a spread stream at once; the rest are decoded whole.
    static constexpr int kMaxStreams = 8;

    // `threads` 0 means one per processor.
    SpreadPictureLoader(CommandBus& bus, const RenderImageTable& table, int threads = 0);
    ~SpreadPictureLoader();

    PendingPictures start(const Spread& spread, const AlbumSettings& settings, double dpi, int bleed = 0);

private:
    CommandBus& bus_;
    const RenderImageTable& table_;
    QThreadPool pool_;
};

// The picture of `source` prepared for `placement`: decoded reduced to its drawn size (or
// its own size when smaller), turned upright and mirrored as placed. Null when it cannot be
// decoded. Data that ends early sets the source's endedEarly.
// `shown`: the canvas rectangle the picture is seen through (its clip's bounds); a photo with its
// own colour profile is converted to sRGB there only. None converts the whole picture.
QImage decodeForPlacement(QByteArrayView bytes, const RenderSource& source, const PhotoPlacement& placement,
                          const std::optional<QRectF>& shown = std::nullopt);

} // namespace quillory
