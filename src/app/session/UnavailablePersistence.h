#pragma once
// Stand-ins for the project store and project files until they are built: listings are
// empty and every write or read fails with a clear message, so nothing claims to be saved.

#include "ProjectFileApi.h"
#include "ProjectStoreApi.h"

namespace quillory {

class UnavailableProjectStore : public ProjectStoreApi {
public:
    QString newProjectKey() override;
    QFuture<qint64> saveAlbum(const QString&, const Album&, const QList<PhotoRef>&) override;
    QFuture<std::optional<StoredProject>> readProject(const QString&) override;
    QFuture<QList<RecentProject>> listRecent() override;
    QFuture<void> deleteProject(const QString&) override;
    QFuture<int> collectPhotoBytes() override;
};

class UnavailableProjectFiles : public ProjectFileApi {
public:
    QFuture<FileSaveOutcome> saveToFile(const Album&, bool, const QString&) override;
    QFuture<std::optional<Album>> openFile() override;
    QFuture<PhotoList> relinkOnOpen(const PhotoList& photos, std::function<void(int, int)>) override;
};

} // namespace quillory
