// The session's album lifecycle: autosave, new, opened and closed albums, saving to the store
// and to project files, recent projects.
#include "session/DesignerSession.h"

#include "document/BlankSpread.h"
#include "document/PhotoRepointing.h"
#include "document/ProjectFile.h"
#include "session/Preferences.h"
#include "session/SessionFutures.h"
#include "session/SessionLog.h"

#include <QPointer>

namespace quillory {

using sessionfutures::failureMessage;
using sessionfutures::ready;

// ---- Persistence ------------------------------------------------------------------------------

QFuture<void> DesignerSession::runAutosave()
{
    // This run covers whatever the timer was waiting to save.
    autosaveTimer_.stop();
    if (!hasAlbum())
        return ready();
    const QString key = currentProjectKey_.value_or(kFallbackProjectKey);
    // Only photos not yet stored under this project are handed over. With 40 photos of which 38
    // ids are known as persisted, two go along with the snapshot.
    QList<PhotoRef> unsaved;
    QSet<QString> writtenIds;
    for (const auto& photo : photos_) {
        const QString id = QString::fromStdString(photo->id);
        if (!persistedPhotoIds_.contains(id)) {
            unsaved.append(photo);
            writtenIds.insert(id);
        }
    }
    QPointer<DesignerSession> self(this);
    // The caller may wait on the write itself (at quit), which needs no event loop; the
    // bookkeeping below runs later on this thread.
    QFuture<qint64> write = store_.saveAlbum(key, snapshot(), unsaved);
    write
        .then(this,
              [self, key, writtenIds](qint64 savedAt) {
                  // Another project may have been opened while the write ran. Recording these ids
                  // then would mark photos of the new project as stored, and later autosaves would
                  // leave them out.
                  if (!self || self->currentProjectKey_.value_or(kFallbackProjectKey) != key || !self->hasAlbum())
                      return;
                  self->persistedPhotoIds_.unite(writtenIds);
                  self->lastSaved_ = savedAt;
                  Q_EMIT self->lastSavedChanged();
              })
        .onFailed(this, [](const std::exception& error) {
            // The ids were not recorded, so the same photos are handed over again by the next
            // autosave.
            qCWarning(lcSession).noquote() << "Autosave failed" << failureMessage(error);
        });
    // This is the write, not the chain above: a caller sees its failure too, and must not expect
    // lastSaved_ to be updated when it finishes.
    return QFuture<void>(write);
}

// Writes a pending autosave at once. Callers that replace the album run it first, while the key,
// settings and spreads still belong to the old one.
QFuture<void> DesignerSession::flushAutosave()
{
    // Done even when no save is pending, because moving to another spread is worth remembering
    // without an edit.
    rememberActiveSpread();
    // A running timer is the sign of unsaved changes; without one there is nothing to write.
    if (!autosaveTimer_.isActive())
        return ready();
    return runAutosave();
}

void DesignerSession::start()
{
    // Listing the projects and reclaiming photo bytes run independently, and a failure of either
    // is only logged, so neither can keep the session from starting.
    reloadRecentProjects();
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

// The list is replaced only when the store answers; after a failure the earlier one stays.
QFuture<void> DesignerSession::reloadRecentProjects()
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

// Replaces whatever is open with a new album of one blank spread under a fresh key. The old album
// is flushed first, and the signals go out only when all the new state is in place.
void DesignerSession::startProject(const AlbumSettings& settings)
{
    flushAutosave();
    // Makes an album still being relinked stale, so that it cannot replace the new project when it
    // arrives.
    ++loadGeneration_;
    // Stays up until announceAlbumReplaced has sent its signals, so it covers the slots they run
    // as well as the assignments.
    loadingGuard_ = true;
    currentProjectKey_ = store_.newProjectKey();
    persistedPhotoIds_.clear();
    // Read before the state changes, to tell later whether an album was opened or one replaced
    // another.
    const bool wasOpen = hasAlbum();
    settings_ = settings;
    photos_ = PhotoList();
    // Needs the new settings, from which the first spread is made. The reset drops the old album's
    // undo steps.
    history_ = reduceHistory(history_, history::Reset{SpreadList({makeSpreadRef(&*settings_)})});
    activeIndex_ = 0;
    poolSelection_.clear();
    photosAwaitingOriginals_.clear();
    lastSaved_.reset();
    autosaveTimer_.stop();
    announceAlbumReplaced(wasOpen);
    loadingGuard_ = false;
    scheduleDisplayRequest();
}

// The last step of each change of album, shared by startProject, finishLoad and
// replaceWithClosedState. It runs after all the fields are set, since a slot may read any of them.
void DesignerSession::announceAlbumReplaced(bool wasOpen)
{
    resetLayoutState();
    // A notice's button acts on the album it was shown for.
    noticeBoard_.dropNoticeActions();
    // Swapping one open album for another does not send this signal; only going from none to one
    // or back does.
    if (wasOpen != hasAlbum())
        Q_EMIT albumOpenChanged();
    Q_EMIT settingsChanged();
    Q_EMIT photosChanged();
    Q_EMIT historyChanged();
    Q_EMIT spreadsChanged();
    Q_EMIT activeIndexChanged();
    Q_EMIT lastSavedChanged();
    Q_EMIT transientStateChanged();
}

void DesignerSession::setOpenProgress(std::optional<OpenProgress> progress)
{
    openProgress_ = progress;
    Q_EMIT openProgressChanged();
}

// The spread is stored by its id, not its position, so it is found again after spreads are moved.
// An album without a key has nowhere to keep it.
void DesignerSession::rememberActiveSpread()
{
    const SpreadRef spread = activeSpread();
    if (!hasAlbum() || !currentProjectKey_ || !spread)
        return;
    preferences_.setValue(prefkeys::activeSpreadKey(*currentProjectKey_), QString::fromStdString(spread->id));
}

// Opens an album under the given key, or a new one if none is given. If no photo needs its
// original, the album is in place on return; otherwise the old album stays open until relinking
// ends.
QFuture<void> DesignerSession::loadAlbum(const Album& album, const std::optional<QString>& key, std::optional<qint64> savedAt)
{
    flushAutosave();
    // Each load remembers its own number. If A starts as 4 and B as 5, A's late answer finds 5 and
    // is dropped.
    const int generation = ++loadGeneration_;
    const QString projectKey = key.value_or(store_.newProjectKey());

    int needingOriginals = 0;
    // A photo without a path gives nothing to look up, so it is not counted here, but finishLoad
    // still lists it as awaiting its original.
    for (const auto& photo : album.photos)
        if (photo->needsFull && photo->path)
            ++needingOriginals;
    if (needingOriginals == 0) {
        finishLoad(album, projectKey, savedAt);
        return ready();
    }

    setOpenProgress(OpenProgress{0, needingOriginals});
    QPointer<DesignerSession> self(this);
    const auto progress = [self, generation](int done, int total) {
        // Reports from a load that has been overtaken must not overwrite the progress of the newer
        // one.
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
                  // Frames and covers hold photo references of their own, so they are pointed at
                  // the relinked records; otherwise the pool and the spreads would show different
                  // ones.
                  updated.spreads = repointPhotos(album.spreads, indexPhotos(relinked));
                  finishLoad(updated, projectKey, savedAt);
              })
        .onFailed(this, [this, album, projectKey, generation, savedAt](const std::exception& error) {
            // Relinking is best effort: the album opens with the photos as they were.
            qCWarning(lcSession).noquote() << "Relink on open failed" << failureMessage(error);
            // The same check as on success: a failed relink of an abandoned album must not open
            // it.
            if (loadGeneration_ == generation)
                finishLoad(album, projectKey, savedAt);
        });
}

// Puts a loaded album in place of the open one. It mirrors startProject, and adds the remembered
// spread, the list of photos awaiting originals and the time of the last save.
void DesignerSession::finishLoad(const Album& album, const QString& key, std::optional<qint64> savedAt)
{
    // Flushed a second time because the old album stayed open during relinking and may have been
    // edited since loadAlbum flushed it.
    flushAutosave();
    loadingGuard_ = true;
    const bool wasOpen = hasAlbum();
    currentProjectKey_ = key;
    settings_ = album.settings;
    photos_ = album.photos;
    // An album without spreads gets a blank one, so that an open album has an active spread.
    const SpreadList spreads = album.spreads.empty() ? SpreadList({makeSpreadRef(&*settings_)}) : album.spreads;
    history_ = reduceHistory(history_, history::Reset{spreads});
    activeIndex_ = 0;
    // Falls back to the first spread when nothing was remembered or the remembered spread is gone.
    if (const auto remembered = preferences_.value(prefkeys::activeSpreadKey(key)))
        for (std::size_t i = 0; i < spreads.size(); ++i)
            if (spreads[i] && QString::fromStdString(spreads[i]->id) == *remembered)
                activeIndex_ = int(i);
    poolSelection_.clear();
    persistedPhotoIds_.clear();
    photosAwaitingOriginals_.clear();
    // Taken from the photos after relinking, so only those still without their original are
    // listed, and the notice below is chosen by whether any remain.
    for (const auto& photo : photos_)
        if (photo->needsFull)
            photosAwaitingOriginals_.append(photo);
    // A time of zero or less counts as never saved.
    lastSaved_ = savedAt && *savedAt > 0 ? savedAt : std::nullopt;
    autosaveTimer_.stop();
    announceAlbumReplaced(wasOpen);
    loadingGuard_ = false;
    scheduleDisplayRequest();

    noticeBoard_.notify(photosAwaitingOriginals_.isEmpty() ? QStringLiteral("Project opened")
                                                           : QStringLiteral("Project opened (relink originals for full quality)"),
                        NoticeKind::Success);
    // Ends the progress shown by loadAlbum or openRecent, whichever set it.
    setOpenProgress(std::nullopt);
}

// Brings the session back to having no album. It does not save, so goHome flushes first.
void DesignerSession::replaceWithClosedState()
{
    loadingGuard_ = true;
    const bool wasOpen = hasAlbum();
    currentProjectKey_.reset();
    persistedPhotoIds_.clear();
    settings_.reset();
    // The list is empty, without even a blank spread, so activeSpread has nothing to give.
    history_ = reduceHistory(history_, history::Reset{SpreadList()});
    photos_ = PhotoList();
    poolSelection_.clear();
    photosAwaitingOriginals_.clear();
    editorPhoto_.reset();
    // The designer's windows close with it.
    tipsOpen_ = false;
    quickLookPhoto_.reset();
    lastSaved_.reset();
    activeIndex_ = 0;
    autosaveTimer_.stop();
    // With no album there is nothing to display, so a waiting request is cancelled, where the
    // opening paths schedule one.
    displayRequestTimer_.stop();
    announceAlbumReplaced(wasOpen);
    loadingGuard_ = false;
}

void DesignerSession::goHome()
{
    flushAutosave();
    // Without this, a relink still running would open its album after the user has gone home.
    ++loadGeneration_;
    replaceWithClosedState();
    reloadRecentProjects();
}

// The user's own save. Unlike the autosave it hands over every photo, whatever was persisted
// before, and it reports success or failure in a notice.
QFuture<void> DesignerSession::saveToStore()
{
    if (!hasAlbum())
        return ready();
    // The full save includes what the pending autosave would have written.
    autosaveTimer_.stop();
    const QString key = currentProjectKey_.value_or(kFallbackProjectKey);
    const QList<PhotoRef> all(photos_.begin(), photos_.end());
    QPointer<DesignerSession> self(this);
    return store_.saveAlbum(key, snapshot(), all)
        .then(this,
              [self, key, all](qint64 savedAt) {
                  if (!self)
                      return;
                  // The ids and the time belong to the project that was saved, so they are
                  // recorded only if it is still open. The notice below appears either way, since
                  // the save did succeed.
                  if (self->currentProjectKey_.value_or(kFallbackProjectKey) == key && self->hasAlbum()) {
                      for (const auto& photo : all)
                          self->persistedPhotoIds_.insert(QString::fromStdString(photo->id));
                      self->lastSaved_ = savedAt;
                      Q_EMIT self->lastSavedChanged();
                  }
                  self->noticeBoard_.notify(QStringLiteral("Project saved"), NoticeKind::Success);
              })
        .onFailed(this, [self](const std::exception& error) {
            qCWarning(lcSession).noquote() << "Save failed" << failureMessage(error);
            if (self)
                self->noticeBoard_.notify(QStringLiteral("Save failed"), NoticeKind::Error);
        });
}

// Writes the album to a file chosen in a dialog, light or with photos. Cancelling ends quietly,
// and a failure is logged and shown, so the returned future does not carry it on.
QFuture<void> DesignerSession::saveToFile(bool light)
{
    setFileMenuOpen(false);
    if (!hasAlbum())
        return ready();
    QString baseName = QString::fromStdString(settings_->name);
    // An unnamed album is offered under its size, so a size of 8x8 gives album_8x8, or plain album
    // without one.
    if (baseName.isEmpty())
        baseName =
            settings_->size ? QStringLiteral("album_") + QString::fromStdString(*settings_->size) : QStringLiteral("album");
    // The dialog offers a file-safe form of the name; only a name the user typed instead
    // renames the album, so accepting the offer keeps "Smith Baby Book" as it is.
    const QString offered = QString::fromStdString(offeredProjectBaseName(baseName.toStdString()));
    QPointer<DesignerSession> self(this);
    return files_.saveToFile(snapshot(), light, baseName)
        .then(this,
              [self, light, offered](const FileSaveOutcome& outcome) {
                  if (!self || outcome.cancelled)
                      return;
                  const QString trimmed = outcome.fileName.trimmed();
                  // Three answers leave the name alone: an empty one, the offered form and the
                  // present name. Typing Summer for an album called Smith Baby Book renames it.
                  if (self->hasAlbum() && !trimmed.isEmpty() && trimmed != offered
                      && trimmed != QString::fromStdString(self->settings_->name))
                      self->changeSettings([&](AlbumSettings& s) { s.name = trimmed.toStdString(); });
                  self->noticeBoard_.notify(light ? QStringLiteral("Project saved (light)")
                                                  : QStringLiteral("Project saved with photos"),
                                            NoticeKind::Success);
              })
        .onFailed(this, [self](const std::exception& error) {
            qCWarning(lcSession).noquote() << "Save to file failed" << failureMessage(error);
            if (self)
                self->noticeBoard_.notify(QStringLiteral("Could not save file: ") + failureMessage(error), NoticeKind::Error);
        });
}

// Lets the user pick a project file and loads it. An empty answer changes nothing.
QFuture<void> DesignerSession::openFile()
{
    setFileMenuOpen(false);
    QPointer<DesignerSession> self(this);
    return files_.openFile()
        .then(this,
              [self](const std::optional<Album>& album) {
                  // No key is passed, so the album gets a new one: opening the same file twice
                  // makes two stored projects.
                  if (self && album)
                      self->loadAlbum(*album, std::nullopt);
              })
        .onFailed(this, [self](const std::exception& error) {
            qCWarning(lcSession).noquote() << "Open failed" << failureMessage(error);
            if (self)
                self->noticeBoard_.notify(QStringLiteral("Invalid project file"), NoticeKind::Error);
        });
}

// Opens a stored project under its own key, so later saves go back to the same entry.
QFuture<void> DesignerSession::openRecent(const QString& key)
{
    // Shown before the number of photos is known; loadAlbum puts in real counts if originals must
    // be found, and finishLoad clears it.
    setOpenProgress(OpenProgress{0, 0});
    QPointer<DesignerSession> self(this);
    return store_.readProject(key)
        .then(this,
              [self, key](const std::optional<StoredProject>& project) {
                  if (!self)
                      return;
                  // The store can answer without a project, which is not a failure of the read, so
                  // the progress has to be cleared here as well as in the handler below.
                  if (!project) {
                      self->setOpenProgress(std::nullopt);
                      self->noticeBoard_.notify(QStringLiteral("Could not open project"), NoticeKind::Error);
                      return;
                  }
                  // The future of this load is not passed on, so the one returned by openRecent
                  // can finish while photos are still being relinked.
                  self->loadAlbum(project->album, key, project->savedAt);
              })
        .onFailed(this, [self](const std::exception& error) {
            qCWarning(lcSession).noquote() << "Open recent failed" << failureMessage(error);
            if (!self)
                return;
            self->setOpenProgress(std::nullopt);
            self->noticeBoard_.notify(QStringLiteral("Could not open project"), NoticeKind::Error);
        });
}

// Asks before deleting, and touches the store only after a yes. The list is read again once the
// deletion has succeeded, so a failed one leaves the entry showing.
QFuture<void> DesignerSession::deleteRecent(const QString& key, const QString& name)
{
    const QString shown = name.isEmpty() ? QStringLiteral("this project") : name;
    ConfirmOptions options;
    options.title = QStringLiteral("Delete project");
    options.confirmLabel = QStringLiteral("Delete");
    options.danger = true;
    const QString message = QStringLiteral("Remove \"%1\" from recent projects?\nThis deletes its saved copy.").arg(shown);
    QPointer<DesignerSession> self(this);
    return noticeBoard_.askConfirm(message, options)
        .then(this,
              [self, key](bool confirmed) {
                  // Both branches must return a future, so a refusal gives one that is already
                  // finished.
                  if (!self || !confirmed)
                      return ready();
                  return self->store_.deleteProject(key)
                      .then(self.data(),
                            [self] {
                                if (self)
                                    self->reloadRecentProjects();
                            })
                      .onFailed(self.data(), [](const std::exception& error) {
                          qCWarning(lcSession).noquote() << "Could not delete project" << failureMessage(error);
                      });
              })
        .unwrap();
}

} // namespace quillory
