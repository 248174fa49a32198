#pragma once
// The local project store's SQLite database, used from one thread. Table `project` holds each
// album's record as JSON under its project key; table `photos` holds the photos' bytes with
// their media types under the photo id, id + ".thumb" and id + ".display". Every operation is
// one transaction and throws StoreError with the database's text when it fails.

#include "document/ProjectRecordText.h"
#include "session/ProjectStoreApi.h"

#include <QSqlDatabase>
#include <QString>

namespace quillory {

class StoreDatabase {
public:
    // Nothing is opened until the first operation; `connectionName` must be unique in the
    // process.
    StoreDatabase(QString file, QString connectionName);
    ~StoreDatabase();
    StoreDatabase(const StoreDatabase&) = delete;
    StoreDatabase& operator=(const StoreDatabase&) = delete;

    // The thumbnail of each photo; for a photo with a path nothing else (its file on disk is
    // the original), otherwise its display copy and original bytes when held.
    void writePhotoBytes(const QList<PhotoRef>& photos);
    // Puts the album's record under `key`; answers its savedAt.
    qint64 writeRecord(const QString& key, const Album& album);
    // None when no record is stored under `key`.
    std::optional<StoredProject> readProject(const QString& key);
    // Records under "__autosave__" and "proj_…" keys that have settings, newest first.
    QList<RecentProject> listRecent();
    void deleteRecord(const QString& key);
    // Deletes the photo bytes no record names, reading the records and deleting in one
    // transaction so a record written meanwhile cannot lose its bytes; answers how many went.
    int collectPhotoBytes();

private:
    QSqlDatabase& database();
    void openDatabase();
    void closeDatabase();
    // Throws the error; a database file found damaged is moved aside before the next
    // operation, which starts a fresh store.
    [[noreturn]] void fail(const QString& context, const class QSqlError& error);
    void moveAside();

    QString file_;
    QString connectionName_;
    QSqlDatabase db_;
    bool moveAsidePending_ = false;
    ProjectRecordText recordText_;
};

} // namespace quillory
