#include "session/OriginalsRelink.h"

#include "session/ImagePipeline.h"
#include "session/SessionLog.h"
#include "bus/CommandBus.h"
#include "imaging/Rendition.h"

#include <QObject>
#include <QPromise>

#include <memory>

namespace quillory {

namespace {

constexpr quint32 kThumbMax = 400;
constexpr quint32 kDisplayMax = 1400;

struct RelinkRun {
    CommandBus* bus = nullptr;
    std::vector<PhotoRef> photos;
    std::vector<std::size_t> pending; // indexes of the photos to relink, in pool order
    std::size_t next = 0;
    int done = 0;
    int running = 0;
    std::function<void(int, int)> progress;
    QPromise<PhotoList> promise;
    // Continuations run on the thread that started the run. Released with deleteLater: the
    // last continuation runs as an event of this very object.
    std::unique_ptr<QObject, void (*)(QObject*)> context{nullptr, [](QObject* o) { o->deleteLater(); }};
};

// The display copy of a rendition record, or null when it carries none.
Bytes displayCopy(const QByteArray& record)
{
    const auto header = imaging::readRenditionHeader(record);
    if (!header || header->displayLen == 0 || !imaging::isCompleteRendition(record))
        return nullptr;
    const char* start = record.constData() + imaging::RenditionHeader::Size + header->thumbLen;
    return std::make_shared<const std::vector<std::uint8_t>>(start, start + header->displayLen);
}

void startNext(const std::shared_ptr<RelinkRun>& run);

void finishOne(const std::shared_ptr<RelinkRun>& run)
{
    --run->running;
    ++run->done;
    if (run->progress)
        run->progress(run->done, int(run->pending.size()));
    if (run->done == int(run->pending.size())) {
        run->promise.addResult(PhotoList(run->photos));
        run->promise.finish();
        return;
    }
    startNext(run);
}

void startNext(const std::shared_ptr<RelinkRun>& run)
{
    if (run->next >= run->pending.size())
        return;
    const std::size_t index = run->pending[run->next++];
    ++run->running;
    const PhotoRef photo = run->photos[index];
    Json args = Json::object();
    args["path"] = *photo->path;
    args["thumbMax"] = kThumbMax;
    args["displayMax"] = kDisplayMax;
    run->bus->invoke(QStringLiteral("import_renditions"), BusPayload::json(std::move(args)))
        .then(run->context.get(), [run, index, photo](const BusResult& result) {
            if (result.isError()) {
                qCWarning(lcSession).noquote() << "Auto-relink failed for file at path" << QString::fromStdString(*photo->path)
                                               << result.error;
            } else {
                auto updated = std::make_shared<PoolPhoto>(*photo);
                const Bytes display = displayCopy(result.bytes);
                updated->url = display ? ImageSource{display, {}, 0} : updated->thumbUrl;
                updated->displayBlob = display;
                updated->displayReady = bool(display);
                updated->file = nullptr; // the original stays on disk, found by its path
                updated->fileType.clear();
                updated->needsFull = false;
                updated->damaged = renditionAnswerOf(result).damaged;
                run->photos[index] = std::move(updated);
            }
            finishOne(run);
        });
}

} // namespace

QFuture<PhotoList> relinkOriginals(CommandBus& bus, const PhotoList& photos, int workers,
                                   std::function<void(int, int)> progress)
{
    auto run = std::make_shared<RelinkRun>();
    run->bus = &bus;
    run->photos = photos.toVector();
    run->progress = std::move(progress);
    run->context.reset(new QObject);
    for (std::size_t i = 0; i < run->photos.size(); ++i)
        if (run->photos[i]->needsFull && run->photos[i]->path)
            run->pending.push_back(i);
    run->promise.start();
    QFuture<PhotoList> future = run->promise.future();
    if (run->pending.empty()) {
        run->promise.addResult(photos);
        run->promise.finish();
        return future;
    }
    for (int i = 0; i < workers; ++i)
        startNext(run);
    return future;
}

} // namespace quillory
