/*
 * Carries albums between the session, the store and project files, and copes with the user moving
 * on while a background step runs. Edits restart a single-shot timer that ends in `runAutosave`,
 * which sends along just the photo bytes not known to be stored. Opening from the recent list or a
 * file goes through `loadAlbum`, which may relink originals first, and ends in `finishLoad`.
 * Starting, loading or closing a project first flushes the pending autosave, which reads the key
 * and album still current, and then raises `loadGeneration_` so that an older relink is dropped
 * when it answers.
 */
#include "session/ProjectLife.h"

#include "document/PhotoRepointing.h"
#include "document/ProjectFile.h"
#include "session/DesignerSession.h"
#include "session/Preferences.h"
#include "session/SessionFutures.h"
#include "session/SessionLog.h"

#include <QPointer>

#include <cmath>

namespace quillory {

using sessionfutures::failureMessage;
using sessionfutures::ready;

// ---- Open progress texts --------------------------------------------------------------------

QString OpenProgress::title() const
{
    return QStringLiteral("Opening album…");
}

QString OpenProgress::label() const
{
    // A total of 0 stands for a project still being read, as `openRecent` sets it before the
    // photos that need originals are counted.
    return total > 0 ? QStringLiteral("Loading photos at full quality") : QStringLiteral("Reading project…");
}

int OpenProgress::percent() const
{
    // Avoids dividing by zero and gives the bar a fixed position while there is no count.
    if (total <= 0)
        return 12;
    // Rounds to the nearest whole percent: 2 of 3 gives 66.67, plus 0.5 is 67.17, shown as 67.
    return static_cast<int>(std::floor(static_cast<double>(done) / total * 100 + 0.5));
}

QString OpenProgress::count() const
{
    return total > 0 ? QStringLiteral("%1 / %2 photos").arg(done).arg(total) : QStringLiteral("Please wait…");
}

// ---- Autosave -----------------------------------------------------------------------------------

ProjectLife::ProjectLife(DesignerSession& session, ProjectStoreApi& store, ProjectFileApi& files, Preferences& preferences)
    : session_(session)
    , store_(store)
    , files_(files)
    , preferences_(preferences)
{
    // Precise timers: coarse ones may fire up to 5% early.
    autosaveTimer_.setTimerType(Qt::PreciseTimer);
    autosaveTimer_.setSingleShot(true);
    autosaveTimer_.setInterval(kAutosaveDelayMs);
    connect(&autosaveTimer_, &QTimer::timeout, this, [this] { runAutosave(); });
    connect(&session_, &DesignerSession::albumEdited, this, &ProjectLife::albumEdited);
}

void ProjectLife::albumEdited()
{
    // Every change restarts the wait; changes made while loading, creating or closing an
    // album, or while photos are being imported, are not autosaved by themselves.
    autosaveTimer_.stop();
    if (session_.hasAlbum() && !session_.isLoading() && !session_.isImporting())
        autosaveTimer_.start();
}

// Key, snapshot and photo list are all taken before this returns, so the caller may switch
// projects straight afterwards. The answered future is the write itself and can still carry its
// failure, which the handler below merely logs.
QFuture<void> ProjectLife::runAutosave()
{
    // `flushAutosave` calls this while the timer is still running; without the stop the same edits
    // would be saved a second time.
    autosaveTimer_.stop();
    if (!session_.hasAlbum())
        return ready();
    const QString key = currentProjectKey_.value_or(kFallbackProjectKey);
    QList<PhotoRef> unsaved;
    QSet<QString> writtenIds;
    for (const auto& photo : session_.photos()) {
        const QString id = QString::fromStdString(photo->id);
        // With 100 photos in the pool and 98 of their ids known to be stored, just the other two
        // are sent with the album.
        if (!persistedPhotoIds_.contains(id)) {
            unsaved.append(photo);
            writtenIds.insert(id);
        }
    }
    QPointer<ProjectLife> self(this);
    // The caller may wait on the write itself (at quit), which needs no event loop; the
    // bookkeeping below runs later on this thread.
    QFuture<qint64> write = store_.saveAlbum(key, session_.snapshot(), unsaved);
    write
        .then(this,
              [self, key, writtenIds](qint64 savedAt) {
                  // The user may have changed projects during the write. The ids and the time then
                  // belong to the old key, and taking them over would mark photos as stored for a
                  // project they were not written for.
                  if (!self || self->currentProjectKey_.value_or(kFallbackProjectKey) != key || !self->session_.hasAlbum())
                      return;
                  self->persistedPhotoIds_.unite(writtenIds);
                  self->setLastSaved(savedAt);
              })
        .onFailed(this, [](const std::exception& error) {
            // The ids of a failed write are not added to `persistedPhotoIds_`, so the next
            // autosave sends those photos again.
            qCWarning(lcSession).noquote() << "Autosave failed" << failureMessage(error);
        });
    return QFuture<void>(write);
}

QFuture<void> ProjectLife::flushAutosave()
{
    // Comes before the timer check because the active spread is worth keeping even when no
    // autosave is due.
    rememberActiveSpread();
    if (!autosaveTimer_.isActive())
        return ready();
    return runAutosave();
}

void ProjectLife::forgetStoredPhotoBytes(const std::optional<QSet<QString>>& ids)
{
    // With ids nothing is scheduled, and the bytes wait for the next autosave. Without ids the
    // whole set is emptied and a save is scheduled under the same conditions as after an edit.
    if (ids) {
        persistedPhotoIds_.subtract(*ids);
        return;
    }
    persistedPhotoIds_.clear();
    albumEdited();
}

void ProjectLife::setLastSaved(std::optional<qint64> savedAt)
{
    lastSaved_ = savedAt;
    Q_EMIT lastSavedChanged();
}

void ProjectLife::setOpenProgress(std::optional<OpenProgress> progress)
{
    openProgress_ = progress;
    Q_EMIT openProgressChanged();
}

void ProjectLife::rememberActiveSpread()
{
    const SpreadRef spread = session_.activeSpread();
    // The preference is filed per project key, so there is nowhere to put it without one. When no
    // spread is active, the one remembered earlier stays.
    if (!session_.hasAlbum() || !currentProjectKey_ || !spread)
        return;
    preferences_.setValue(prefkeys::activeSpreadKey(*currentProjectKey_), QString::fromStdString(spread->id));
}

// ---- Recent projects ------------------------------------------------------------------------------

void ProjectLife::start()
{
    reloadRecentProjects();
    // Runs independently of the listing above, and a failure leaves nothing but a log line.
    store_.collectPhotoBytes()
        .then(this,
              [](int removed) {
                  if (removed > 0)
                      qCInfo(lcSession).noquote()
                          << QStringLiteral("Reclaimed %1 orphaned photo blob(s) from IndexedDB").arg(removed);
              })
        .onFailed(this, [](const std::exception& error) {
            qCWarning(lcSession).noquote() << "Photo-blob GC skipped" << failureMessage(error);
        });
}

// After a failure the previous list stays, and the returned future still finishes normally, so
// callers may drop it.
QFuture<void> ProjectLife::reloadRecentProjects()
{
    return store_.listRecent()
        .then(this,
              [this](const QList<RecentProject>& projects) {
                  recentProjects_ = projects;
                  Q_EMIT recentProjectsChanged();
              })
        .onFailed(this, [](const std::exception& error) {
            qCWarning(lcSession).noquote() << "Could not list recent projects" << failureMessage(error);
        });
}

// The returned future finishes once the record is read and loading has begun, not when relinking
// is done, because the future of `loadAlbum` is dropped. Passing the key on makes later autosaves
// go to the same record.
QFuture<void> ProjectLife::openRecent(const QString& key)
{
    // The branches for a missing record and a failed read clear this again, and a completed load
    // does so at the end of `finishLoad`.
    setOpenProgress(OpenProgress{0, 0});
    QPointer<ProjectLife> self(this);
    return store_.readProject(key)
        .then(this,
              [self, key](const std::optional<StoredProject>& project) {
                  if (!self)
                      return;
                  if (!project) {
                      self->setOpenProgress(std::nullopt);
                      self->session_.noticeBoard().notify(QStringLiteral("Could not open project"), NoticeKind::Error);
                      return;
                  }
                  self->loadAlbum(project->album, key, project->savedAt);
              })
        .onFailed(this, [self](const std::exception& error) {
            qCWarning(lcSession).noquote() << "Open recent failed" << failureMessage(error);
            if (!self)
                return;
            self->setOpenProgress(std::nullopt);
            self->session_.noticeBoard().notify(QStringLiteral("Could not open project"), NoticeKind::Error);
        });
}

QFuture<void> ProjectLife::deleteRecent(const QString& key, const QString& name)
{
    const QString shown = name.isEmpty() ? QStringLiteral("this project") : name;
    ConfirmOptions options;
    options.title = QStringLiteral("Delete project");
    options.confirmLabel = QStringLiteral("Delete");
    options.danger = true;
    const QString message = QStringLiteral("Remove \"%1\" from recent projects?\nThis deletes its saved copy.").arg(shown);
    QPointer<ProjectLife> self(this);
    return session_.noticeBoard()
        .askConfirm(message, options)
        .then(this,
              [self, key](bool confirmed) {
                  // Declining answers a finished future, so both branches have one type and
                  // `unwrap` can flatten the nesting. The caller's future therefore finishes after
                  // the deletion, not just after the question.
                  if (!self || !confirmed)
                      return ready();
                  return self->store_.deleteProject(key)
                      .then(self.data(),
                            [self] {
                                // Reached after a successful deletion; when deleting fails, the
                                // list is left as it was.
                                if (self)
                                    self->reloadRecentProjects();
                            })
                      .onFailed(self.data(), [](const std::exception& error) {
                          qCWarning(lcSession).noquote() << "Could not delete project" << failureMessage(error);
                      });
              })
        .unwrap();
}

QFuture<void> ProjectLife::clearFallbackRecord()
{
    return store_.deleteProject(kFallbackProjectKey).onFailed(this, [](const std::exception&) {});
}

// ---- New, opened and closed albums -----------------------------------------------------------------

void ProjectLife::startProject(const AlbumSettings& settings)
{
    // Has to come first, since the autosave reads the key and album of the project being left, and
    // both are replaced below.
    flushAutosave();
    ++loadGeneration_;
    currentProjectKey_ = store_.newProjectKey();
    // The ids describe what is stored for one project, so under a new key every photo counts as
    // unsaved.
    persistedPhotoIds_.clear();
    lastSaved_.reset();
    session_.showAlbum(Album{settings, PhotoList(), SpreadList()}, 0);
    // Showing the album may count as an edit and start the timer. Stopping it afterwards keeps an
    // untouched new album from being autosaved.
    autosaveTimer_.stop();
    Q_EMIT lastSavedChanged();
}

// With nothing to relink, the album is shown before this returns. Otherwise the previous album
// stays in the session until relinking has ended.
QFuture<void> ProjectLife::loadAlbum(const Album& album, const std::optional<QString>& key, std::optional<qint64> savedAt)
{
    flushAutosave();
    // If one load takes generation 5 and a second takes 6, the first one's relink finds that 5 no
    // longer matches and drops its album instead of replacing the newer one.
    const int generation = ++loadGeneration_;
    const QString projectKey = key.value_or(store_.newProjectKey());

    // A photo without a path cannot be relinked and is not counted. Of 10 photos flagged
    // `needsFull`, 7 of them with a path, progress starts at 0 / 7.
    int needingOriginals = 0;
    for (const auto& photo : album.photos)
        if (photo->needsFull && photo->path)
            ++needingOriginals;
    if (needingOriginals == 0) {
        finishLoad(album, projectKey, savedAt);
        return ready();
    }

    setOpenProgress(OpenProgress{0, needingOriginals});
    QPointer<ProjectLife> self(this);
    // Progress arriving from a superseded load is ignored, or it would overwrite the display of
    // the newer one.
    const auto progress = [self, generation](int done, int total) {
        if (self && self->loadGeneration_ == generation)
            self->setOpenProgress(OpenProgress{done, total});
    };
    return files_.relinkOnOpen(album.photos, progress)
        .then(this,
              [this, album, projectKey, generation, savedAt](const PhotoList& relinked) {
                  if (loadGeneration_ != generation)
                      return;
                  Album updated = album;
                  updated.photos = relinked;
                  // The spreads still refer to the photos as they were before relinking, so they
                  // are repointed to match the new pool.
                  updated.spreads = repointPhotos(album.spreads, indexPhotos(relinked));
                  finishLoad(updated, projectKey, savedAt);
              })
        .onFailed(this, [this, album, projectKey, generation, savedAt](const std::exception& error) {
            // Relinking is best effort: the album opens with the photos as they were.
            qCWarning(lcSession).noquote() << "Relink on open failed" << failureMessage(error);
            if (loadGeneration_ == generation)
                finishLoad(album, projectKey, savedAt);
        });
}

void ProjectLife::finishLoad(const Album& album, const QString& key, std::optional<qint64> savedAt)
{
    // Flushed again because the previous album could be edited while relinking ran. The key must
    // still be the old one at this point.
    flushAutosave();
    currentProjectKey_ = key;
    // Cleared even for an album that came from the store, so its first autosave sends the bytes of
    // all its photos.
    persistedPhotoIds_.clear();
    // The first spread also serves when nothing is remembered or the remembered spread no longer
    // exists.
    int active = 0;
    if (const auto remembered = preferences_.value(prefkeys::activeSpreadKey(key)))
        for (std::size_t i = 0; i < album.spreads.size(); ++i)
            if (album.spreads[i] && QString::fromStdString(album.spreads[i]->id) == *remembered)
                active = int(i);
    // A time of 0, the default in `StoredProject`, is treated as unknown.
    lastSaved_ = savedAt && *savedAt > 0 ? savedAt : std::nullopt;
    session_.showAlbum(album, active);
    // As in `startProject`, opening alone must not lead to an autosave.
    autosaveTimer_.stop();
    Q_EMIT lastSavedChanged();

    // Asked after `showAlbum`, so the answer concerns the album just opened.
    session_.noticeBoard().notify(session_.photosAwaitingOriginals().isEmpty()
                                      ? QStringLiteral("Project opened")
                                      : QStringLiteral("Project opened (relink originals for full quality)"),
                                  NoticeKind::Success);
    setOpenProgress(std::nullopt);
}

void ProjectLife::goHome()
{
    flushAutosave();
    // Without this, a relink still running would open its album after the user has gone home.
    ++loadGeneration_;
    currentProjectKey_.reset();
    persistedPhotoIds_.clear();
    lastSaved_.reset();
    session_.closeAlbum();
    autosaveTimer_.stop();
    Q_EMIT lastSavedChanged();
    reloadRecentProjects();
}

// ---- Saving and project files ---------------------------------------------------------------------

QFuture<void> ProjectLife::saveToStore()
{
    if (!session_.hasAlbum())
        return ready();
    // This save takes in whatever the pending autosave would have written.
    autosaveTimer_.stop();
    const QString key = currentProjectKey_.value_or(kFallbackProjectKey);
    // Unlike the autosave, this sends every photo, including those whose bytes are known to be
    // stored.
    const QList<PhotoRef> all(session_.photos().begin(), session_.photos().end());
    QPointer<ProjectLife> self(this);
    return store_.saveAlbum(key, session_.snapshot(), all)
        .then(this,
              [self, key, all](qint64 savedAt) {
                  if (!self)
                      return;
                  // The bookkeeping is skipped when another project is open by now, while the
                  // notice below appears either way because the save itself succeeded.
                  if (self->currentProjectKey_.value_or(kFallbackProjectKey) == key && self->session_.hasAlbum()) {
                      for (const auto& photo : all)
                          self->persistedPhotoIds_.insert(QString::fromStdString(photo->id));
                      self->setLastSaved(savedAt);
                  }
                  self->session_.noticeBoard().notify(QStringLiteral("Project saved"), NoticeKind::Success);
              })
        .onFailed(this, [self](const std::exception& error) {
            qCWarning(lcSession).noquote() << "Save failed" << failureMessage(error);
            if (self)
                self->session_.noticeBoard().notify(QStringLiteral("Save failed"), NoticeKind::Error);
        });
}

QFuture<void> ProjectLife::saveToFile(bool light)
{
    if (!session_.hasAlbum())
        return ready();
    const AlbumSettings& settings = *session_.settings();
    // An unnamed album of size 30x30 goes to the dialog as album_30x30, and one without a size as
    // album.
    QString baseName = QString::fromStdString(settings.name);
    if (baseName.isEmpty())
        baseName = settings.size ? QStringLiteral("album_") + QString::fromStdString(*settings.size) : QStringLiteral("album");
    // The dialog offers a file-safe form of the name; only a name the user typed instead
    // renames the album, so accepting the offer keeps "Smith Baby Book" as it is.
    const QString offered = QString::fromStdString(offeredProjectBaseName(baseName.toStdString()));
    QPointer<ProjectLife> self(this);
    return files_.saveToFile(session_.snapshot(), light, baseName)
        .then(this,
              [self, light, offered](const FileSaveOutcome& outcome) {
                  if (!self || outcome.cancelled)
                      return;
                  DesignerSession& session = self->session_;
                  const QString trimmed = outcome.fileName.trimmed();
                  // The album may have been closed while the dialog was open, hence the new check.
                  // A blank name, the unchanged offer and the current name all leave the settings
                  // alone, which avoids a needless edit.
                  if (session.hasAlbum() && !trimmed.isEmpty() && trimmed != offered
                      && trimmed != QString::fromStdString(session.settings()->name))
                      session.changeSettings([&](AlbumSettings& s) { s.name = trimmed.toStdString(); });
                  session.noticeBoard().notify(light ? QStringLiteral("Project saved (light)")
                                                     : QStringLiteral("Project saved with photos"),
                                               NoticeKind::Success);
              })
        .onFailed(this, [self](const std::exception& error) {
            qCWarning(lcSession).noquote() << "Save to file failed" << failureMessage(error);
            if (self)
                self->session_.noticeBoard().notify(QStringLiteral("Could not save file: ") + failureMessage(error),
                                                    NoticeKind::Error);
        });
}

// A cancelled dialog ends silently. No key or saved time is passed on, so the album gets a store
// record of its own and shows no last save. The future finishes when loading has begun, not when
// relinking is done.
QFuture<void> ProjectLife::openFile()
{
    QPointer<ProjectLife> self(this);
    return files_.openFile()
        .then(this,
              [self](const std::optional<Album>& album) {
                  if (self && album)
                      self->loadAlbum(*album, std::nullopt);
              })
        .onFailed(this, [self](const std::exception& error) {
            qCWarning(lcSession).noquote() << "Open failed" << failureMessage(error);
            if (self)
                self->session_.noticeBoard().notify(QStringLiteral("Invalid project file"), NoticeKind::Error);
        });
}

// The handler here covers reading the file. A failed relink does not reach it, because `loadAlbum`
// deals with that itself and opens the album anyway.
QFuture<void> ProjectLife::openFilePath(const QString& path)
{
    QPointer<ProjectLife> self(this);
    return files_.openPath(path)
        .then(this,
              [self](const Album& album) {
                  if (self)
                      self->loadAlbum(album, std::nullopt);
              })
        .onFailed(this, [self](const std::exception& error) {
            qCWarning(lcSession).noquote() << "Open failed" << failureMessage(error);
            if (self)
                self->session_.noticeBoard().notify(QStringLiteral("Invalid project file"), NoticeKind::Error);
        });
}

} // namespace quillory
