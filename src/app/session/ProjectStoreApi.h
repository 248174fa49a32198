#pragma once
// What the designer session needs from the local project store. Operations run in the
// background and report failures as StoreError through their futures.

#include "document/Album.h"

#include <QException>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace quillory {

class StoreError : public QException {
public:
    explicit StoreError(QString message)
        : message_(std::move(message))
    {
    }
    void raise() const override { throw *this; }
    StoreError* clone() const override { return new StoreError(*this); }
    const char* what() const noexcept override { return "store error"; }
    QString message() const { return message_; }

private:
    QString message_;
};

struct RecentProject {
    QString key;
    QString name; // "Untitled Album" when the record has none
    std::optional<QString> size;
    QString unit; // "in" when the record has none
    qint64 savedAt = 0;
    QImage thumb; // the representative thumbnail, or null
};

struct StoredProject {
    Album album;
    qint64 savedAt = 0;
};

class ProjectStoreApi {
public:
    virtual ~ProjectStoreApi() = default;

    virtual QString newProjectKey() = 0;
    // Writes the bytes of `photosToWrite`, then the album record under `key`; answers the
    // record's savedAt.
    virtual QFuture<qint64> saveAlbum(const QString& key, const Album& album, const QList<PhotoRef>& photosToWrite) = 0;
    // None when there is no record under the key.
    virtual QFuture<std::optional<StoredProject>> readProject(const QString& key) = 0;
    virtual QFuture<QList<RecentProject>> listRecent() = 0;
    virtual QFuture<void> deleteProject(const QString& key) = 0;
    // Removes photo bytes no record names; answers how many entries went.
    virtual QFuture<int> collectPhotoBytes() = 0;
};

} // namespace quillory
