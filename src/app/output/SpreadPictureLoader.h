#pragma once
// Decodes the pictures of one spread at the size each is drawn: a JPEG original at the
// smallest DCT scale that still covers its frame, then reduced with the Lanczos-3 filter to
// exactly its drawn size and turned upright. Pictures are decoded on the loader's threads,
// so the next spread's pictures can be made while the current spread is encoded.

#include "output/RenderImageTable.h"
#include "output/RenderPictures.h"

#include <QFuture>
#include <QThreadPool>

#include <string>
#include <vector>

namespace quillory {

class CommandBus;

// A spread's pictures being decoded.
class PendingPictures {
public:
    // Waits for every picture; those that could not be decoded are left out.
    RenderPictures take();
    bool empty() const { return jobs_.empty(); }

private:
    friend class SpreadPictureLoader;
    struct Job {
        std::string key;
        QFuture<RenderPicture> picture;
    };
    std::vector<Job> jobs_;
};

class SpreadPictureLoader {
public:
    // `threads` 0 means one per processor.
    SpreadPictureLoader(CommandBus& bus, const RenderImageTable& table, int threads = 0);
    ~SpreadPictureLoader();

    PendingPictures start(const Spread& spread, const AlbumSettings& settings, double dpi);
    // Decodes and waits.
    RenderPictures load(const Spread& spread, const AlbumSettings& settings, double dpi) { return start(spread, settings, dpi).take(); }

private:
    CommandBus& bus_;
    const RenderImageTable& table_;
    QThreadPool pool_;
};

// The picture of `source` for drawing `drawn` pixels large (upright); a picture smaller
// than that stays at its own size. Null when its bytes cannot be had or decoded.
QImage decodeForDrawing(QByteArrayView bytes, const RenderSource& source, QSize drawn);

} // namespace quillory
