#pragma once
// The local project store over one SQLite database file. Every operation runs on one worker
// thread that owns the connection, in the order they were asked for, so the GUI thread never
// waits on SQL; failures reach the futures as StoreError.

#include "session/ProjectStoreApi.h"

#include <QThreadPool>

#include <memory>

namespace quillory {

class StoreDatabase;

class SqliteProjectStore : public ProjectStoreApi {
public:
    explicit SqliteProjectStore(const QString& databaseFile);
    // Finishes the operations already asked for.
    ~SqliteProjectStore() override;

    QString newProjectKey() override;
    QFuture<qint64> saveAlbum(const QString& key, const Album& album, const QList<PhotoRef>& photosToWrite) override;
    QFuture<std::optional<StoredProject>> readProject(const QString& key) override;
    QFuture<QList<RecentProject>> listRecent() override;
    QFuture<void> deleteProject(const QString& key) override;
    QFuture<int> collectPhotoBytes() override;

private:
    template <class Operation>
    auto run(Operation operation);

    // Used only on the worker thread.
    std::unique_ptr<StoreDatabase> database_;
    QThreadPool worker_;
};

} // namespace quillory
