/*
 * Prepares the pictures that a set of spreads needs before they are drawn. Photos are first
 * reduced to one per picture key, then a worker pool reads and measures them, and the results go
 * into a table looked up by that same key. Memory is bounded by a shared budget: a source that no
 * longer fits keeps its path and measurements but drops its bytes, and sourceBytes reads the file
 * again on demand. Photos whose picture cannot be loaded get no entry.
 */
#include "output/RenderImageTable.h"

#include "output/BundledFonts.h"
#include "output/CoverFonts.h"
#include "session/HostCalls.h"
#include "bus/CommandBus.h"
#include "imaging/ExifOrientation.h"
#include "imaging/ImageDecoder.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent>

#include <atomic>
#include <mutex>
#include <unordered_set>

namespace quillory {

namespace {

// Wraps the bytes without copying, so the result is valid only while their owner lives and leaves
// them unchanged.
QByteArray unowned(QByteArrayView bytes)
{
    return QByteArray::fromRawData(bytes.data(), bytes.size());
}

// Originals are read from disk at most this many at a time, whoever reads them: the
// preparation's workers and the decoders of the spreads.
constexpr int kConcurrentReads = 3;

// The whole file, or a null array when the host cannot read it.
QByteArray readThroughHost(CommandBus& bus, const QString& path)
{
    // One static semaphore is shared by all callers in the process, and the releaser returns the
    // permit on both exits.
    static QSemaphore reads(kConcurrentReads);
    reads.acquire();
    const QSemaphoreReleaser reading(reads);
    const BusResult result = HostCalls(bus).readFileBytesNow(path);
    if (result.isError() || result.kind != BusResult::Kind::Bytes || result.bytes.isEmpty())
        return {};
    return result.bytes;
}

// Fills in the picture's size and orientation from its header; false when it cannot be
// decoded.
bool measure(RenderSource& source)
{
    const QByteArrayView bytes = source.bytes();
    const imaging::RowDecoder decoder(bytes, 1);
    const QSize stored = decoder.sourceSize();
    if (!decoder.error().isEmpty() || stored.isEmpty())
        return false;
    source.orientation = imaging::readExifOrientation(unowned(bytes));
    // Orientations 5 to 8 turn the picture by a quarter, so width and height swap: a stored
    // 4000×3000 with orientation 6 has a natural size of 3000×4000.
    source.natural = source.orientation >= 5 && source.orientation <= 8 ? stored.transposed() : stored;
    return true;
}

// Read originals are kept while their total stays within the limit.
class KeptBytes {
public:
    explicit KeptBytes(qint64 limit)
        : left_(limit)
    {
    }
    // Reserves bytes without a lock; a failed exchange reloads `left` and the test is repeated.
    // With a limit of 100, taking 60 leaves 40, a request for 50 is refused and changes nothing,
    // and one for 40 still fits. Reservations are not given back.
    bool take(qint64 bytes)
    {
        qint64 left = left_.load();
        while (left >= bytes)
            if (left_.compare_exchange_weak(left, left - bytes))
                return true;
        return false;
    }

private:
    std::atomic<qint64> left_;
};

// Has three results that loadSource tells apart: nothing when the file cannot be read, so the next
// candidate is tried; an empty source when it was read but not decoded, which ends the search; and
// a measured source otherwise.
std::optional<RenderSource> fromFile(CommandBus& bus, const QString& path, bool original, KeptBytes& kept)
{
    RenderSource source;
    source.owned = readThroughHost(bus, path);
    if (source.owned.isNull())
        return std::nullopt;
    source.path = path;
    source.original = original;
    if (!measure(source))
        return RenderSource{}; // read, but not a picture: the photo is left out
    // Over the budget only the bytes go; the path set above is what lets sourceBytes fetch them
    // again.
    if (!kept.take(source.owned.size()))
        source.owned = QByteArray();
    return source;
}

// The photo's best picture: its original on disk, its original in memory, or the picture it
// is shown from. Nothing when that picture cannot be read or decoded.
std::optional<RenderSource> loadSource(CommandBus& bus, const PoolPhoto& photo, KeptBytes& kept)
{
    std::optional<RenderSource> source;
    if (photo.path && !photo.path->empty())
        source = fromFile(bus, QString::fromStdString(*photo.path), true, kept);
    if (!source && photo.file && !photo.file->empty()) {
        source = RenderSource{};
        source->shared = photo.file;
        source->original = true;
        if (!measure(*source))
            return std::nullopt;
    }
    if (!source && photo.url.bytes && !photo.url.bytes->empty()) {
        source = RenderSource{};
        source->shared = photo.url.bytes;
        if (!measure(*source))
            return std::nullopt;
    }
    // The shown file counts as the original only when its path is the photo's own path.
    if (!source && !photo.url.path.empty())
        source = fromFile(bus, QString::fromStdString(photo.url.path), photo.path && *photo.path == photo.url.path, kept);
    // Turns the empty source that fromFile returns for an undecodable file into "no picture".
    if (source && source->natural.isEmpty())
        return std::nullopt;
    return source;
}

} // namespace

// In-memory pictures are identified by the address of their buffer, so the key holds only while
// that buffer lives. For files the version is part of the key, so a new version at the same path
// gets its own entry. An empty key means there is no shown picture to look up.
std::string renderImageKey(const PoolPhoto& photo)
{
    if (photo.url.bytes)
        return "bytes:" + std::to_string(reinterpret_cast<std::uintptr_t>(photo.url.bytes.get()));
    if (!photo.url.path.empty())
        return "file:" + std::to_string(photo.url.version) + ":" + photo.url.path;
    return {};
}

// The view points into this source or its shared buffer and must not outlive them; it is empty
// once the owned bytes have been dropped.
QByteArrayView RenderSource::bytes() const
{
    if (shared)
        return QByteArrayView(reinterpret_cast<const char*>(shared->data()), qsizetype(shared->size()));
    return QByteArrayView(owned);
}

const RenderSource* RenderImageTable::find(const PoolPhoto& photo) const
{
    const std::string key = renderImageKey(photo);
    if (key.empty())
        return nullptr;
    const auto found = sources_.find(key);
    return found == sources_.end() ? nullptr : &found->second;
}

std::optional<double> RenderImageTable::aspectOf(const PoolPhoto& photo) const
{
    const RenderSource* source = find(photo);
    if (!source)
        return std::nullopt;
    return source->aspect();
}

// Lists pictures in order of first use, and one used in several frames appears once, so it is
// loaded only once. Covers contribute their back, front and logo pictures but not their page
// frames.
std::vector<PhotoRef> photosToDraw(const std::vector<SpreadRef>& spreads)
{
    std::vector<PhotoRef> photos;
    std::unordered_set<std::string> seen;
    const auto add = [&](const PhotoRef& photo) {
        if (!photo)
            return;
        const std::string key = renderImageKey(*photo);
        if (!key.empty() && seen.insert(key).second)
            photos.push_back(photo);
    };
    for (const SpreadRef& spread : spreads) {
        if (spread->isCover()) {
            add(spread->cover.backImage);
            add(spread->cover.frontImage);
            add(spread->cover.logo);
            continue;
        }
        for (const PageSide side : kPageSides)
            for (const SlotRef& frame : spread->page(side))
                add(frame->image);
    }
    return photos;
}

RenderImageTable prepareRenderImages(CommandBus& bus, const std::vector<SpreadRef>& spreads, const RenderProgress& progress,
                                     const PrepareOptions& options)
{
    if (progress)
        progress(ExportProgress{0, int(spreads.size()), preparingPhotosLabel(), false});
    const std::vector<PhotoRef> photos = photosToDraw(spreads);

    // The title typefaces ship with the application; a cover's uploaded face is registered
    // before any cover is drawn.
    bundledfonts::load();
    for (const SpreadRef& spread : spreads)
        if (spread->isCover())
            ensureCoverFont(spread->cover);

    std::vector<std::optional<RenderSource>> sources(photos.size());
    std::vector<std::size_t> order(photos.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    KeptBytes kept(options.keptBytes);
    QThreadPool workers;
    workers.setMaxThreadCount(std::max(1, options.workers));
    // Each worker writes only its own element of `sources`, which was sized beforehand, so the
    // vector needs no lock. The call returns after the last worker, and the table is then filled
    // by this thread alone.
    QtConcurrent::blockingMap(&workers, order, [&](std::size_t i) { sources[i] = loadSource(bus, *photos[i], kept); });

    RenderImageTable table;
    for (std::size_t i = 0; i < photos.size(); ++i)
        if (sources[i])
            table.insert(renderImageKey(*photos[i]), std::move(*sources[i]));
    return table;
}

// Held bytes are returned as a view without a copy, so `source` must outlive the result. Otherwise
// the file is read anew under the same read limit, and the result is null if that fails.
QByteArray sourceBytes(CommandBus& bus, const RenderSource& source)
{
    if (source.holdsBytes())
        return unowned(source.bytes());
    return readThroughHost(bus, source.path);
}

} // namespace quillory
