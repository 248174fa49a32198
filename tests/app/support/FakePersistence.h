/*
 * Answers the session's storage calls from memory: a test sets the flags and results it wants,
 * runs the session, then reads back what was asked for. The replies are futures that are already
 * finished, apart from saves kept back by holdSaves, which end when releaseHeld() runs. Failures
 * travel inside the future as a StoreError instead of being thrown at the caller.
 */
#pragma once
// Scriptable stand-ins for the project store and project files, recording every call.

#include "session/ProjectFileApi.h"
#include "session/ProjectStoreApi.h"

#include <QPromise>

#include <memory>
#include <vector>

namespace quillory::testing {

// The caller meets the error where it takes the result. finish() must come before the promise goes
// out of scope, as Qt cancels the future of a promise destroyed unfinished.
template <class T>
QFuture<T> failedFuture(const QString& message)
{
    QPromise<T> promise;
    promise.start();
    promise.setException(StoreError(message));
    promise.finish();
    return promise.future();
}

struct SaveCall {
    QString key;
    Album album;
    QStringList photoIds;
};

class FakeStore : public ProjectStoreApi {
public:
    std::vector<SaveCall> saves;
    bool failSaves = false;
    bool holdSaves = false; // leave saves unfinished until release()
    // Shared ownership keeps these promises alive after saveAlbum() returns; destroying one
    // unfinished would cancel the caller's future.
    std::vector<std::shared_ptr<QPromise<qint64>>> held;
    // Goes up by one per successful save: 1000, then 1001. A held save takes its number on
    // release, a failed one takes none.
    qint64 nextSavedAt = 1000;
    std::optional<StoredProject> project;
    bool failRead = false;
    QStringList deleted;
    QList<RecentProject> recent;
    int listings = 0;
    int keyCounter = 0;

    QString newProjectKey() override { return QStringLiteral("proj_test_%1").arg(++keyCounter); }

    QFuture<qint64> saveAlbum(const QString& key, const Album& album, const QList<PhotoRef>& photos) override
    {
        QStringList ids;
        for (const auto& p : photos)
            ids << QString::fromStdString(p->id);
        // Recorded before the flags are looked at, so failed and held saves appear here too.
        // failSaves is tested first and wins when both are set.
        saves.push_back({key, album, ids});
        if (failSaves)
            return failedFuture<qint64>(QStringLiteral("disk full"));
        if (holdSaves) {
            auto promise = std::make_shared<QPromise<qint64>>();
            promise->start();
            held.push_back(promise);
            return promise->future();
        }
        return QtFuture::makeReadyFuture(nextSavedAt++);
    }

    void releaseHeld()
    {
        for (auto& p : held) {
            p->addResult(nextSavedAt++);
            p->finish();
        }
        held.clear();
    }

    QFuture<std::optional<StoredProject>> readProject(const QString&) override
    {
        if (failRead)
            return failedFuture<std::optional<StoredProject>>(QStringLiteral("broken"));
        return QtFuture::makeReadyFuture(project);
    }

    QFuture<QList<RecentProject>> listRecent() override
    {
        ++listings;
        return QtFuture::makeReadyFuture(recent);
    }

    QFuture<void> deleteProject(const QString& key) override
    {
        deleted << key;
        return QtFuture::makeReadyFuture();
    }

    QFuture<int> collectPhotoBytes() override { return QtFuture::makeReadyFuture(0); }
};

class FakeFiles : public ProjectFileApi {
public:
    FileSaveOutcome saveOutcome;
    QString saveError;                               // fails the save with this message when set
    std::vector<std::pair<bool, QString>> saveCalls; // (light, base name)
    std::optional<Album> openResult;
    bool failOpen = false;
    int relinkCalls = 0;

    QFuture<FileSaveOutcome> saveToFile(const Album&, bool light, const QString& baseName) override
    {
        saveCalls.emplace_back(light, baseName);
        if (!saveError.isEmpty())
            return failedFuture<FileSaveOutcome>(saveError);
        return QtFuture::makeReadyFuture(saveOutcome);
    }

    QFuture<std::optional<Album>> openFile() override
    {
        if (failOpen)
            return failedFuture<std::optional<Album>>(QStringLiteral("bad magic"));
        return QtFuture::makeReadyFuture(openResult);
    }

    QStringList openedPaths;
    QFuture<Album> openPath(const QString& path) override
    {
        openedPaths << path;
        // An empty openResult is a failure here, whereas openFile() hands it on as an empty
        // optional.
        if (failOpen || !openResult)
            return failedFuture<Album>(QStringLiteral("bad magic"));
        return QtFuture::makeReadyFuture(*openResult);
    }

    // Finds every original: the photos come back without needsFull.
    QFuture<PhotoList> relinkOnOpen(const PhotoList& photos, std::function<void(int, int)> progress) override
    {
        ++relinkCalls;
        std::vector<PhotoRef> relinked;
        int total = 0;
        // Counted beforehand so that progress can name the total from the start: with three photos
        // of which two qualify it gets (1, 2), then (2, 2).
        for (const auto& p : photos)
            total += p->needsFull && p->path ? 1 : 0;
        int done = 0;
        for (const auto& p : photos) {
            if (p->needsFull && p->path) {
                // A copy, so the photo objects shared with the caller's list keep their needsFull.
                auto copy = std::make_shared<PoolPhoto>(*p);
                copy->needsFull = false;
                relinked.push_back(copy);
                progress(++done, total);
            } else {
                relinked.push_back(p);
            }
        }
        return QtFuture::makeReadyFuture(PhotoList(std::move(relinked)));
    }
};

} // namespace quillory::testing
