#pragma once
// The pictures of an output run: for every distinct photo of the spreads drawn, where its
// best picture comes from (the original file when the host can read it, else the original
// held in memory, else the copy the photo is shown from) and how large that picture is.
// Pictures are decoded per spread at the size they are drawn (SpreadPictureLoader), so a
// long album never holds more than a few decoded originals; the bytes of originals read
// from disk are kept up to a limit and read again past it.

#include "document/Album.h"
#include "output/ExportProgress.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quillory {

class CommandBus;

// Identifies the picture a photo shows (its url); photos sharing one share an entry. Empty
// for a photo without one.
std::string renderImageKey(const PoolPhoto& photo);

struct RenderSource {
    // The picture's bytes when held: shared with the photo, or read from disk and kept.
    Bytes shared;
    QByteArray owned;
    // A file read again through the host when its bytes are not held.
    QString path;
    // The picture's size upright (its EXIF orientation applied) and that orientation.
    QSize natural;
    int orientation = 1;
    // True when the picture is the photo's original rather than a reduced copy.
    bool original = false;
    // Set by whichever decoder of a run finds that the picture's data ends before its last
    // row; shared by every copy of the source.
    std::shared_ptr<std::atomic<bool>> endedEarly = std::make_shared<std::atomic<bool>>(false);

    bool holdsBytes() const { return shared || !owned.isNull(); }
    QByteArrayView bytes() const;
    double aspect() const { return double(natural.width()) / natural.height(); }
};

class RenderImageTable {
public:
    const RenderSource* find(const PoolPhoto& photo) const;
    void insert(const std::string& key, RenderSource source) { sources_[key] = std::move(source); }
    std::size_t size() const { return sources_.size(); }
    // The picture's aspect; none when the table has no picture for the photo.
    std::optional<double> aspectOf(const PoolPhoto& photo) const;

private:
    std::unordered_map<std::string, RenderSource> sources_;
};

using RenderProgress = std::function<void(const ExportProgress&)>;

// The photos drawn by `spreads`, one per distinct picture, in spread order: a cover's back
// photo, front photo and logo; a spread's frames, left page then right page.
std::vector<PhotoRef> photosToDraw(const std::vector<SpreadRef>& spreads);

struct PrepareOptions {
    int workers = 3;                              // originals read at once
    qint64 keptBytes = qint64(256) * 1024 * 1024; // read originals kept in memory, at most
};

// Builds the table of a run: reports "Preparing photos…" (0 of the spread count), then
// reads every photo's picture (`workers` at a time) and checks that it can be decoded.
// A photo whose picture cannot be read or decoded is left out without a message. Runs on
// the calling thread (not the GUI thread: it waits for the host's answers).
RenderImageTable prepareRenderImages(CommandBus& bus, const std::vector<SpreadRef>& spreads, const RenderProgress& progress,
                                     const PrepareOptions& options = {});

// The bytes of a source, read again through the host when they are not held; empty when the
// file can no longer be read.
QByteArray sourceBytes(CommandBus& bus, const RenderSource& source);

} // namespace quillory
