/*
 * Stands in for project storage where there is none. Operations that would have to save, read,
 * open or delete something answer a future that already holds a StoreError, while listing,
 * collecting and relinking succeed with nothing done.
 */
#include "UnavailablePersistence.h"

#include "RandomIds.h"

#include <QDateTime>

namespace quillory {

namespace {
const QString kUnavailable = QStringLiteral("project storage is not available in this build");

// The promise is finished before its future is handed out, so the caller never waits; the
// StoreError is thrown when the result is asked for.
template <class T>
QFuture<T> failed()
{
    QPromise<T> promise;
    promise.start();
    promise.setException(StoreError(kUnavailable));
    promise.finish();
    return promise.future();
}
} // namespace

QString UnavailableProjectStore::newProjectKey()
{
    return QString::fromStdString(quillory::newProjectKey(QDateTime::currentMSecsSinceEpoch()));
}

QFuture<qint64> UnavailableProjectStore::saveAlbum(const QString&, const Album&, const QList<PhotoRef>&)
{
    return failed<qint64>();
}

QFuture<std::optional<StoredProject>> UnavailableProjectStore::readProject(const QString&)
{
    return failed<std::optional<StoredProject>>();
}

// An empty list instead of an error lets a caller treat this as a store with no albums.
QFuture<QList<RecentProject>> UnavailableProjectStore::listRecent()
{
    return QtFuture::makeReadyFuture(QList<RecentProject>{});
}

QFuture<void> UnavailableProjectStore::deleteProject(const QString&) { return failed<void>(); }

QFuture<int> UnavailableProjectStore::collectPhotoBytes() { return QtFuture::makeReadyFuture(0); }

QFuture<FileSaveOutcome> UnavailableProjectFiles::saveToFile(const Album&, bool, const QString&)
{
    return failed<FileSaveOutcome>();
}

QFuture<std::optional<Album>> UnavailableProjectFiles::openFile() { return failed<std::optional<Album>>(); }

// The photos come back unchanged, and the callback is never called.
QFuture<PhotoList> UnavailableProjectFiles::relinkOnOpen(const PhotoList& photos, std::function<void(int, int)>)
{
    return QtFuture::makeReadyFuture(photos);
}

} // namespace quillory
