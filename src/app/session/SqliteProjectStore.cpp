/*
 * Runs the store's database operations on a pool of one thread and answers with futures. A method
 * packs its arguments into a lambda, and run queues it for the worker, where it gets the one
 * StoreDatabase. The destructor uses the same queue, so closing comes after the operations already
 * waiting.
 */
#include "session/SqliteProjectStore.h"

#include "document/RandomIds.h"
#include "session/SessionLog.h"
#include "session/StoreDatabase.h"

#include <QDateTime>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

namespace quillory {

namespace {

QString uniqueConnectionName()
{
    static std::atomic<int> next{0};
    return QStringLiteral("albumkeep-%1").arg(next++);
}

} // namespace

SqliteProjectStore::SqliteProjectStore(const QString& databaseFile)
    : database_(std::make_unique<StoreDatabase>(databaseFile, uniqueConnectionName()))
{
    // One thread that never expires: the connection belongs to the thread that opened it.
    worker_.setMaxThreadCount(1);
    worker_.setExpiryTimeout(-1);
}

SqliteProjectStore::~SqliteProjectStore()
{
    // The connection is closed on the thread that opened it.
    QtConcurrent::run(&worker_, [this] { database_.reset(); }).waitForFinished();
}

// The operation runs later on the worker, so it must own copies of its arguments; the lambdas here
// capture by value.
template <class Operation>
auto SqliteProjectStore::run(Operation operation)
{
    return QtConcurrent::run(&worker_, [this, operation = std::move(operation)] { return operation(*database_); });
}

QString SqliteProjectStore::newProjectKey()
{
    return QString::fromStdString(quillory::newProjectKey(QDateTime::currentMSecsSinceEpoch()));
}

// Bytes go first, in their own transaction, so a stored record never precedes the photos written
// with it. If the first write throws, the record is not touched.
QFuture<qint64> SqliteProjectStore::saveAlbum(const QString& key, const Album& album, const QList<PhotoRef>& photosToWrite)
{
    return run([key, album, photosToWrite](StoreDatabase& db) {
        db.writePhotoBytes(photosToWrite);
        return db.writeRecord(key, album);
    });
}

QFuture<std::optional<StoredProject>> SqliteProjectStore::readProject(const QString& key)
{
    return run([key](StoreDatabase& db) { return db.readProject(key); });
}

QFuture<QList<RecentProject>> SqliteProjectStore::listRecent()
{
    return run([](StoreDatabase& db) { return db.listRecent(); });
}

// The record's deletion is committed before collection starts, so a StoreError from collecting is
// logged and the future still succeeds.
QFuture<void> SqliteProjectStore::deleteProject(const QString& key)
{
    return run([key](StoreDatabase& db) {
        db.deleteRecord(key);
        // The album is gone either way; bytes left behind are collected at the next start.
        try {
            db.collectPhotoBytes();
        } catch (const StoreError& error) {
            qCWarning(lcSession).noquote() << "Photo-blob GC skipped" << error.message();
        }
    });
}

QFuture<int> SqliteProjectStore::collectPhotoBytes()
{
    return run([](StoreDatabase& db) { return db.collectPhotoBytes(); });
}

} // namespace quillory
