#pragma once
// What the designer session needs to save albums to and open them from project files,
// and to relink originals of an opened album. Failures arrive as StoreError.

#include "document/Album.h"
#include "session/ProjectStoreApi.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <optional>

namespace quillory {

struct FileSaveOutcome {
    bool cancelled = false;
    QString fileName; // the chosen name without its extension
};

class ProjectFileApi {
public:
    virtual ~ProjectFileApi() = default;

    virtual QFuture<FileSaveOutcome> saveToFile(const Album& album, bool light, const QString& baseName) = 0;
    // None when the user cancelled.
    virtual QFuture<std::optional<Album>> openFile() = 0;
    // The project file at `path`, read as openFile reads a chosen one.
    virtual QFuture<Album> openPath(const QString& path) = 0;
    // Finds the originals of photos that need them (those with a path); reports progress as
    // (done, total) on the calling thread and answers the updated pool.
    virtual QFuture<PhotoList> relinkOnOpen(const PhotoList& photos, std::function<void(int, int)> progress) = 0;
};

} // namespace quillory
