/*
 * Relinking groups the photos that still need their originals by path, then asks the host about
 * one batch of paths at a time, the answer to one batch starting the next. All steps share one run
 * object, which the waiting continuation keeps alive and which holds the working photo list, the
 * counters and the promise. Photos whose path is present are swapped for updated copies at their
 * own index, so the answered list keeps the pool's order and length. The run holds only a pointer
 * to the bus, so the bus must outlive it.
 */
#include "session/OriginalsRelink.h"

#include "session/HostCalls.h"
#include "session/SessionLog.h"
#include "document/StoredPhoto.h"
#include "bus/CommandBus.h"

#include <QDateTime>
#include <QObject>
#include <QPromise>

#include <map>
#include <memory>
#include <unordered_set>

namespace quillory {

namespace {

struct RelinkRun {
    CommandBus* bus = nullptr;
    std::vector<PhotoRef> photos;
    // Distinct paths in pool order, with the indexes of the photos that use each.
    std::vector<std::pair<std::string, std::vector<std::size_t>>> paths;
    std::size_t nextPath = 0;
    // The three counters are in photos, not paths: a missing path used by three photos adds three
    // to both done and missing.
    int total = 0;
    int done = 0;
    int missing = 0;
    std::string firstMissing;
    std::function<void(int, int)> progress;
    QPromise<PhotoList> promise;
    // Continuations run on the thread that started the run. Released with deleteLater: the
    // last continuation runs as an event of this very object.
    std::unique_ptr<QObject, void (*)(QObject*)> context{nullptr, [](QObject* o) { o->deleteLater(); }};
};

void finishRun(const std::shared_ptr<RelinkRun>& run)
{
    if (run->missing > 0)
        qCWarning(lcSession).noquote() << run->missing << "of" << run->total
                                       << "originals are not at their paths; stored previews are shown (first:"
                                       << QString::fromStdString(run->firstMissing) + ")";
    run->promise.addResult(PhotoList(run->photos));
    run->promise.finish();
}

void checkNext(const std::shared_ptr<RelinkRun>& run)
{
    if (run->nextPath >= run->paths.size()) {
        finishRun(run);
        return;
    }
    const std::size_t first = run->nextPath;
    // With 600 distinct paths the batches cover indexes 0 to 255, 256 to 511 and 512 to 599.
    const std::size_t end = std::min(run->paths.size(), first + std::size_t(kRelinkPathsPerCheck));
    run->nextPath = end;
    std::vector<std::string> paths;
    for (std::size_t i = first; i < end; ++i)
        paths.push_back(run->paths[i].first);
    // The captured run owns the context object, so the receiver of the answer exists for as long
    // as the answer is awaited.
    HostCalls(*run->bus).fileVersions(paths).then(run->context.get(), [run, first, end](const BusResult& result) {
        std::unordered_set<std::string> present;
        // After an error the set stays empty: the whole batch counts as missing, its photos stay
        // as they were, and the run goes on.
        if (result.isError())
            qCWarning(lcSession).noquote() << "Auto-relink check failed" << result.error;
        else if (result.json.is_array())
            for (const Json& version : result.json)
                if (version.is_object() && version.contains("path") && version["path"].is_string())
                    present.insert(version["path"].get<std::string>());
        for (std::size_t i = first; i < end; ++i) {
            const auto& [path, users] = run->paths[i];
            if (present.count(path) > 0) {
                for (const std::size_t index : users)
                    run->photos[index] = relinkedAtPath(*run->photos[index]);
            } else {
                // Tested before the count is raised, so only the first missing path is recorded.
                if (run->missing == 0)
                    run->firstMissing = path;
                run->missing += int(users.size());
            }
            // Missing photos count as done too, which lets done reach total.
            run->done += int(users.size());
        }
        if (run->progress)
            run->progress(run->done, run->total);
        checkNext(run);
    });
}

} // namespace

PhotoRef relinkedAtPath(const PoolPhoto& photo)
{
    auto updated = std::make_shared<PoolPhoto>(photo);
    showFromOriginalFile(*updated, photo.path.value_or(std::string()), QDateTime::currentMSecsSinceEpoch());
    return updated;
}

QFuture<PhotoList> relinkOriginals(CommandBus& bus, const PhotoList& photos, std::function<void(int, int)> progress)
{
    auto run = std::make_shared<RelinkRun>();
    run->bus = &bus;
    run->photos = photos.toVector();
    run->progress = std::move(progress);
    run->context.reset(new QObject);
    std::map<std::string, std::size_t> pathIndex;
    for (std::size_t i = 0; i < run->photos.size(); ++i) {
        const PhotoRef& photo = run->photos[i];
        if (!photo->needsFull || !photo->path)
            continue;
        // A new path is mapped to the position it is about to take in the list; a known one keeps
        // its position. Photos with the paths A, B, A give A the users 0 and 2 and B the user 1.
        const auto [at, added] = pathIndex.try_emplace(*photo->path, run->paths.size());
        if (added)
            run->paths.push_back({*photo->path, {}});
        run->paths[at->second].second.push_back(i);
        ++run->total;
    }
    run->promise.start();
    QFuture<PhotoList> future = run->promise.future();
    // With nothing to check, the pool is answered unchanged, without a host call or a progress
    // report.
    if (run->paths.empty()) {
        run->promise.addResult(photos);
        run->promise.finish();
        return future;
    }
    checkNext(run);
    return future;
}

} // namespace quillory
