#pragma once
// The life of the open project around its editing: which project it is (its store key), the
// autosave into the local store, saving and opening project files, new and closed albums, and
// the recent projects. It hands the album it opens to the session and takes the album to save
// from it. Lives on the GUI thread, owned by the session.

#include "document/Album.h"
#include "session/ProjectFileApi.h"
#include "session/ProjectStoreApi.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <optional>

namespace quillory {

class DesignerSession;
class Preferences;

struct OpenProgress {
    int done = 0;
    int total = 0;
    QString title() const;
    QString label() const;
    int percent() const;
    QString count() const;
};

class ProjectLife : public QObject {
    Q_OBJECT
public:
    static constexpr int kAutosaveDelayMs = 800;
    static inline const QString kFallbackProjectKey = QStringLiteral("__autosave__");

    ProjectLife(DesignerSession& session, ProjectStoreApi& store, ProjectFileApi& files, Preferences& preferences);

    std::optional<QString> currentProjectKey() const { return currentProjectKey_; }
    // Photos whose bytes the store holds for this project; the next autosave writes the others.
    const QSet<QString>& persistedPhotoIds() const { return persistedPhotoIds_; }
    std::optional<qint64> lastSaved() const { return lastSaved_; }
    std::optional<OpenProgress> openProgress() const { return openProgress_; }
    const QList<RecentProject>& recentProjects() const { return recentProjects_; }
    bool hasPendingAutosave() const { return autosaveTimer_.isActive(); }

    // Loads the recent projects and collects unreferenced photo bytes.
    void start();
    void startProject(const AlbumSettings& settings);
    // `key` is the store key when the album came from the store; albums from files get a new key.
    // `savedAt`: when the stored copy was last saved (shown as "Saved HH:MM"), when known. The
    // spread that was active when the project was last closed becomes active again.
    QFuture<void> loadAlbum(const Album& album, const std::optional<QString>& key, std::optional<qint64> savedAt = std::nullopt);
    void goHome();
    QFuture<void> saveToStore();
    // Saves a project file; a file name typed instead of the offered one renames the album.
    QFuture<void> saveToFile(bool light);
    QFuture<void> openFile();
    // Opens the project file at `path` (named on the command line) as openFile opens a chosen
    // one, relinking originals with the open progress; a file that cannot be read leaves the
    // session as it was and shows "Invalid project file".
    QFuture<void> openFilePath(const QString& path);
    QFuture<void> openRecent(const QString& key);
    QFuture<void> deleteRecent(const QString& key, const QString& name);
    QFuture<void> reloadRecentProjects();
    // Writes a pending autosave now; answers the write (already finished when none was due).
    QFuture<void> flushAutosave();
    // "Start fresh" after a failure: deletes the record kept under the fallback key; a failure
    // is ignored.
    QFuture<void> clearFallbackRecord();
    // The next autosave writes the bytes of these photos again (all of them without ids).
    void forgetStoredPhotoBytes(const std::optional<QSet<QString>>& ids = std::nullopt);

Q_SIGNALS:
    void lastSavedChanged();
    void openProgressChanged();
    void recentProjectsChanged();

private:
    QFuture<void> runAutosave();
    void albumEdited();
    void setOpenProgress(std::optional<OpenProgress> progress);
    void setLastSaved(std::optional<qint64> savedAt);
    void finishLoad(const Album& album, const QString& key, std::optional<qint64> savedAt);
    // Keeps the active spread of the open project in the preferences, for its next opening.
    void rememberActiveSpread();

    DesignerSession& session_;
    ProjectStoreApi& store_;
    ProjectFileApi& files_;
    Preferences& preferences_;

    std::optional<QString> currentProjectKey_;
    QSet<QString> persistedPhotoIds_;
    std::optional<qint64> lastSaved_;
    std::optional<OpenProgress> openProgress_;
    QList<RecentProject> recentProjects_;
    int loadGeneration_ = 0;
    QTimer autosaveTimer_;
};

} // namespace quillory
