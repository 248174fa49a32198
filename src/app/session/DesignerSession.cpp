#include "DesignerSession.h"

#include "BlankSpread.h"
#include "PageOperations.h"
#include "Preferences.h"
#include "SessionLog.h"
#include "ThemeName.h"
#include "layout/PageSpacing.h"
#include "layout/SpreadLayouts.h"

#include <QDateTime>
#include <QtConcurrent>

#include <cmath>

Q_LOGGING_CATEGORY(lcSession, "quillory.session")

namespace quillory {

namespace {

template <class T>
QFuture<T> readyFuture(T value)
{
    return QtFuture::makeReadyFuture(std::move(value));
}

QFuture<void> readyFuture()
{
    return QtFuture::makeReadyFuture();
}

QString failureMessage(const std::exception& error)
{
    if (const auto* storeError = dynamic_cast<const StoreError*>(&error))
        return storeError->message();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

// ---- Open progress texts --------------------------------------------------------------------

QString OpenProgress::title() const { return QStringLiteral("Opening album…"); }

QString OpenProgress::label() const
{
    return total > 0 ? QStringLiteral("Loading photos at full quality") : QStringLiteral("Reading project…");
}

int OpenProgress::percent() const
{
    if (total <= 0)
        return 12;
    return static_cast<int>(std::floor(static_cast<double>(done) / total * 100 + 0.5));
}

QString OpenProgress::count() const
{
    return total > 0 ? QStringLiteral("%1 / %2 photos").arg(done).arg(total) : QStringLiteral("Please wait…");
}

// ---- Construction ---------------------------------------------------------------------------

DesignerSession::DesignerSession(ProjectStoreApi& store, ProjectFileApi& files, Preferences& preferences, QObject* parent)
    : QObject(parent)
    , store_(store)
    , files_(files)
    , preferences_(preferences)
    , theme_(theme::fromPreference(preferences.value(prefkeys::kDesignerTheme).value_or(QString())))
{
    // Precise timers: coarse ones may fire up to 5% early.
    autosaveTimer_.setTimerType(Qt::PreciseTimer);
    autosaveTimer_.setSingleShot(true);
    autosaveTimer_.setInterval(kAutosaveDelayMs);
    connect(&autosaveTimer_, &QTimer::timeout, this, [this] { runAutosave(); });

    displayRequestTimer_.setTimerType(Qt::PreciseTimer);
    displayRequestTimer_.setSingleShot(true);
    displayRequestTimer_.setInterval(kDisplayRequestDelayMs);
    connect(&displayRequestTimer_, &QTimer::timeout, this, [this] {
        QList<PhotoRef> placed;
        QSet<QString> seen;
        for (const auto& spread : spreads()) {
            if (spread->isCover())
                continue;
            for (const SlotList* page : {&spread->left, &spread->right})
                for (const auto& slot : *page)
                    if (slot->image && !seen.contains(QString::fromStdString(slot->image->id))) {
                        seen.insert(QString::fromStdString(slot->image->id));
                        placed.append(slot->image);
                    }
        }
        if (!placed.isEmpty())
            Q_EMIT displayImagesWanted(placed);
    });
}

DesignerSession::~DesignerSession() = default;

SpreadRef DesignerSession::activeSpread() const
{
    const auto& list = spreads();
    if (list.empty())
        return nullptr;
    return list[clampActiveIndex(static_cast<std::size_t>(activeIndex_), list.size())];
}

Album DesignerSession::snapshot() const
{
    return Album{settings_.value_or(AlbumSettings{}), photos_, history_.present};
}

// ---- Album changes --------------------------------------------------------------------------

void DesignerSession::applyHistory(const HistoryAction& action)
{
    History next = reduceHistory(history_, action);
    const bool presentChanged = !next.present.isSameAs(history_.present);
    const bool stepsChanged = next.past.size() != history_.past.size() || next.future.size() != history_.future.size()
        || (!next.past.empty() && !next.past.back().isSameAs(history_.past.back()));
    if (!presentChanged && !stepsChanged)
        return;
    history_ = std::move(next);
    const int clamped = static_cast<int>(clampActiveIndex(static_cast<std::size_t>(activeIndex_), spreads().size()));
    if (clamped != activeIndex_) {
        activeIndex_ = clamped;
        Q_EMIT activeIndexChanged();
    }
    Q_EMIT historyChanged();
    if (presentChanged) {
        Q_EMIT spreadsChanged();
        albumValuesChanged();
        scheduleDisplayRequest();
    }
}

void DesignerSession::changeSpreads(const SpreadList& spreads) { applyHistory(history::Set{spreads}); }
void DesignerSession::changeSpreads(const SpreadUpdate& update) { applyHistory(history::Set{update}); }
void DesignerSession::undo() { applyHistory(history::Undo{}); }
void DesignerSession::redo() { applyHistory(history::Redo{}); }
void DesignerSession::setSpreadsLive(const SpreadList& spreads) { applyHistory(history::SetLive{spreads}); }
void DesignerSession::commitLiveEdit(const SpreadList& before) { applyHistory(history::Commit{before}); }

void DesignerSession::changeSettings(const std::function<void(AlbumSettings&)>& patch)
{
    if (!settings_)
        return;
    patch(*settings_);
    Q_EMIT settingsChanged();
    albumValuesChanged();
    scheduleDisplayRequest();
}

void DesignerSession::addPhotos(const QList<PhotoRef>& photos)
{
    if (photos.isEmpty())
        return;
    std::vector<PhotoRef> all = photos_.toVector();
    all.insert(all.end(), photos.begin(), photos.end());
    setPhotos(PhotoList(std::move(all)));
}

void DesignerSession::setPhotos(const PhotoList& photos)
{
    photos_ = photos;
    Q_EMIT photosChanged();
    albumValuesChanged();
}

void DesignerSession::setImporting(bool importing)
{
    if (importing_ == importing)
        return;
    importing_ = importing;
    Q_EMIT importingChanged();
    albumValuesChanged();
}

void DesignerSession::setActiveIndex(int index)
{
    // Selecting a spread closes the layout picker, even when it is the current one.
    closeLayoutPicker();
    const int length = static_cast<int>(spreads().size());
    const int clamped = length == 0 ? 0 : std::clamp(index, 0, length - 1);
    if (clamped == activeIndex_)
        return;
    activeIndex_ = clamped;
    Q_EMIT activeIndexChanged();
}

void DesignerSession::albumValuesChanged()
{
    // Every change restarts the wait; changes made while loading, creating or closing an
    // album, or while photos are being imported, are not autosaved by themselves.
    autosaveTimer_.stop();
    if (hasAlbum() && !loadingGuard_ && !importing_)
        autosaveTimer_.start();
}

void DesignerSession::scheduleDisplayRequest()
{
    if (hasAlbum())
        displayRequestTimer_.start();
}

// ---- Transient state ----------------------------------------------------------------------

void DesignerSession::setPoolSelection(const QList<PhotoRef>& selection)
{
    poolSelection_ = selection;
    Q_EMIT transientStateChanged();
}

void DesignerSession::setEditorPhoto(const PhotoRef& photo)
{
    editorPhoto_ = photo;
    Q_EMIT transientStateChanged();
}

void DesignerSession::setDragSource(std::optional<DragSource> source)
{
    dragSource_ = source;
    Q_EMIT transientStateChanged();
}

void DesignerSession::setContextMenu(std::optional<ContextMenuTarget> target)
{
    contextMenu_ = std::move(target);
    Q_EMIT transientStateChanged();
}

void DesignerSession::setQuickLookPhoto(const PhotoRef& photo)
{
    quickLookPhoto_ = photo;
    Q_EMIT transientStateChanged();
}

void DesignerSession::setFileMenuOpen(bool open)
{
    fileMenuOpen_ = open;
    Q_EMIT transientStateChanged();
}

void DesignerSession::setTipsOpen(bool open)
{
    tipsOpen_ = open;
    Q_EMIT transientStateChanged();
}

void DesignerSession::setPropertiesCollapsed(bool collapsed)
{
    propertiesCollapsed_ = collapsed;
    Q_EMIT transientStateChanged();
}

void DesignerSession::toggleTheme()
{
    theme_ = theme_ == ThemeName::Dark ? ThemeName::Light : ThemeName::Dark;
    preferences_.setValue(prefkeys::kDesignerTheme, theme::preferenceValue(theme_));
    Q_EMIT themeChanged();
}

// ---- Notices and confirmations ----------------------------------------------------------------

void DesignerSession::notify(const QString& message, NoticeKind kind)
{
    const int id = ++noticeCounter_;
    notices_.append(Notice{id, message, kind});
    Q_EMIT noticesChanged();
    QTimer::singleShot(kNoticeLifetimeMs, Qt::PreciseTimer, this, [this, id] {
        notices_.removeIf([id](const Notice& notice) { return notice.id == id; });
        Q_EMIT noticesChanged();
    });
}

std::optional<ConfirmRequest> DesignerSession::confirmRequest() const
{
    if (confirms_.empty())
        return std::nullopt;
    return confirms_.front().request;
}

QFuture<bool> DesignerSession::askConfirm(const QString& message, const ConfirmOptions& options)
{
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> answer = promise->future();
    confirms_.push_back(PendingConfirm{ConfirmRequest{message, options}, promise});
    if (confirms_.size() == 1)
        Q_EMIT confirmChanged();
    return answer;
}

void DesignerSession::answerConfirm(bool confirmed)
{
    if (confirms_.empty())
        return;
    PendingConfirm answered = std::move(confirms_.front());
    confirms_.pop_front();
    Q_EMIT confirmChanged();
    answered.promise->addResult(confirmed);
    answered.promise->finish();
}

// ---- Persistence ------------------------------------------------------------------------------

QFuture<void> DesignerSession::runAutosave()
{
    autosaveTimer_.stop();
    if (!hasAlbum())
        return readyFuture();
    const QString key = currentProjectKey_.value_or(kFallbackProjectKey);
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
    write.then(this,
              [self, key, writtenIds](qint64 savedAt) {
                  if (!self || self->currentProjectKey_.value_or(kFallbackProjectKey) != key || !self->hasAlbum())
                      return;
                  self->persistedPhotoIds_.unite(writtenIds);
                  self->lastSaved_ = savedAt;
                  Q_EMIT self->lastSavedChanged();
              })
        .onFailed(this, [](const std::exception& error) {
            qCWarning(lcSession).noquote() << "Autosave failed" << failureMessage(error);
        });
    return QFuture<void>(write);
}

QFuture<void> DesignerSession::flushAutosave()
{
    if (!autosaveTimer_.isActive())
        return readyFuture();
    return runAutosave();
}

void DesignerSession::start()
{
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

void DesignerSession::startProject(const AlbumSettings& settings)
{
    flushAutosave();
    ++loadGeneration_;
    loadingGuard_ = true;
    currentProjectKey_ = store_.newProjectKey();
    persistedPhotoIds_.clear();
    const bool wasOpen = hasAlbum();
    settings_ = settings;
    photos_ = PhotoList();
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

void DesignerSession::announceAlbumReplaced(bool wasOpen)
{
    resetLayoutState();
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

QFuture<void> DesignerSession::loadAlbum(const Album& album, const std::optional<QString>& key)
{
    flushAutosave();
    const int generation = ++loadGeneration_;
    const QString projectKey = key.value_or(store_.newProjectKey());

    int needingOriginals = 0;
    for (const auto& photo : album.photos)
        if (photo->needsFull && photo->path)
            ++needingOriginals;
    if (needingOriginals == 0) {
        finishLoad(album, projectKey);
        return readyFuture();
    }

    setOpenProgress(OpenProgress{0, needingOriginals});
    QPointer<DesignerSession> self(this);
    const auto progress = [self, generation](int done, int total) {
        if (self && self->loadGeneration_ == generation)
            self->setOpenProgress(OpenProgress{done, total});
    };
    return files_.relinkOnOpen(album.photos, progress)
        .then(this,
              [this, album, projectKey, generation](const PhotoList& relinked) {
                  if (loadGeneration_ != generation)
                      return;
                  Album updated = album;
                  updated.photos = relinked;
                  finishLoad(updated, projectKey);
              })
        .onFailed(this, [this, album, projectKey, generation](const std::exception& error) {
            // Relinking is best effort: the album opens with the photos as they were.
            qCWarning(lcSession).noquote() << "Relink on open failed" << failureMessage(error);
            if (loadGeneration_ == generation)
                finishLoad(album, projectKey);
        });
}

void DesignerSession::finishLoad(const Album& album, const QString& key)
{
    flushAutosave();
    loadingGuard_ = true;
    const bool wasOpen = hasAlbum();
    currentProjectKey_ = key;
    settings_ = album.settings;
    photos_ = album.photos;
    const SpreadList spreads = album.spreads.empty() ? SpreadList({makeSpreadRef(&*settings_)}) : album.spreads;
    history_ = reduceHistory(history_, history::Reset{spreads});
    activeIndex_ = 0;
    poolSelection_.clear();
    persistedPhotoIds_.clear();
    photosAwaitingOriginals_.clear();
    for (const auto& photo : photos_)
        if (photo->needsFull)
            photosAwaitingOriginals_.append(photo);
    lastSaved_.reset();
    autosaveTimer_.stop();
    announceAlbumReplaced(wasOpen);
    loadingGuard_ = false;
    scheduleDisplayRequest();

    notify(photosAwaitingOriginals_.isEmpty() ? QStringLiteral("Project opened")
                                              : QStringLiteral("Project opened (relink originals for full quality)"),
           NoticeKind::Success);
    setOpenProgress(std::nullopt);
}

void DesignerSession::replaceWithClosedState()
{
    loadingGuard_ = true;
    const bool wasOpen = hasAlbum();
    currentProjectKey_.reset();
    persistedPhotoIds_.clear();
    settings_.reset();
    history_ = reduceHistory(history_, history::Reset{SpreadList()});
    photos_ = PhotoList();
    poolSelection_.clear();
    photosAwaitingOriginals_.clear();
    editorPhoto_.reset();
    lastSaved_.reset();
    activeIndex_ = 0;
    autosaveTimer_.stop();
    displayRequestTimer_.stop();
    announceAlbumReplaced(wasOpen);
    loadingGuard_ = false;
}

void DesignerSession::goHome()
{
    flushAutosave();
    ++loadGeneration_;
    replaceWithClosedState();
    reloadRecentProjects();
}

QFuture<void> DesignerSession::saveToStore()
{
    if (!hasAlbum())
        return readyFuture();
    autosaveTimer_.stop();
    const QString key = currentProjectKey_.value_or(kFallbackProjectKey);
    const QList<PhotoRef> all(photos_.begin(), photos_.end());
    QPointer<DesignerSession> self(this);
    return store_.saveAlbum(key, snapshot(), all)
        .then(this,
              [self, key, all](qint64 savedAt) {
                  if (!self)
                      return;
                  if (self->currentProjectKey_.value_or(kFallbackProjectKey) == key && self->hasAlbum()) {
                      for (const auto& photo : all)
                          self->persistedPhotoIds_.insert(QString::fromStdString(photo->id));
                      self->lastSaved_ = savedAt;
                      Q_EMIT self->lastSavedChanged();
                  }
                  self->notify(QStringLiteral("Project saved"), NoticeKind::Success);
              })
        .onFailed(this, [self](const std::exception& error) {
            qCWarning(lcSession).noquote() << "Save failed" << failureMessage(error);
            if (self)
                self->notify(QStringLiteral("Save failed"), NoticeKind::Error);
        });
}

QFuture<void> DesignerSession::saveToFile(bool light)
{
    setFileMenuOpen(false);
    if (!hasAlbum())
        return readyFuture();
    QString baseName = QString::fromStdString(settings_->name);
    if (baseName.isEmpty())
        baseName = settings_->size ? QStringLiteral("album_") + QString::fromStdString(*settings_->size) : QStringLiteral("album");
    QPointer<DesignerSession> self(this);
    return files_.saveToFile(snapshot(), light, baseName)
        .then(this,
              [self, light](const FileSaveOutcome& outcome) {
                  if (!self || outcome.cancelled)
                      return;
                  const QString trimmed = outcome.fileName.trimmed();
                  if (self->hasAlbum() && !trimmed.isEmpty() && trimmed != QString::fromStdString(self->settings_->name))
                      self->changeSettings([&](AlbumSettings& s) { s.name = trimmed.toStdString(); });
                  self->notify(light ? QStringLiteral("Project saved (light)") : QStringLiteral("Project saved with photos"),
                               NoticeKind::Success);
              })
        .onFailed(this, [self](const std::exception& error) {
            qCWarning(lcSession).noquote() << "Save to file failed" << failureMessage(error);
            if (self)
                self->notify(QStringLiteral("Could not save file: ") + failureMessage(error), NoticeKind::Error);
        });
}

QFuture<void> DesignerSession::openFile()
{
    setFileMenuOpen(false);
    QPointer<DesignerSession> self(this);
    return files_.openFile()
        .then(this,
              [self](const std::optional<Album>& album) {
                  if (self && album)
                      self->loadAlbum(*album, std::nullopt);
              })
        .onFailed(this, [self](const std::exception& error) {
            qCWarning(lcSession).noquote() << "Open failed" << failureMessage(error);
            if (self)
                self->notify(QStringLiteral("Invalid project file"), NoticeKind::Error);
        });
}

QFuture<void> DesignerSession::openRecent(const QString& key)
{
    setOpenProgress(OpenProgress{0, 0});
    QPointer<DesignerSession> self(this);
    return store_.readProject(key)
        .then(this,
              [self, key](const std::optional<StoredProject>& project) {
                  if (!self)
                      return;
                  if (!project) {
                      self->setOpenProgress(std::nullopt);
                      self->notify(QStringLiteral("Could not open project"), NoticeKind::Error);
                      return;
                  }
                  self->loadAlbum(project->album, key);
              })
        .onFailed(this, [self](const std::exception& error) {
            qCWarning(lcSession).noquote() << "Open recent failed" << failureMessage(error);
            if (!self)
                return;
            self->setOpenProgress(std::nullopt);
            self->notify(QStringLiteral("Could not open project"), NoticeKind::Error);
        });
}

QFuture<void> DesignerSession::deleteRecent(const QString& key, const QString& name)
{
    const QString shown = name.isEmpty() ? QStringLiteral("this project") : name;
    ConfirmOptions options;
    options.title = QStringLiteral("Delete project");
    options.confirmLabel = QStringLiteral("Delete");
    options.danger = true;
    const QString message =
        QStringLiteral("Remove \"%1\" from recent projects?\nThis deletes its saved copy.").arg(shown);
    QPointer<DesignerSession> self(this);
    return askConfirm(message, options)
        .then(this,
              [self, key](bool confirmed) {
                  if (!self || !confirmed)
                      return readyFuture();
                  return self->store_.deleteProject(key)
                      .then(self.data(), [self] {
                          if (self)
                              self->reloadRecentProjects();
                      })
                      .onFailed(self.data(), [](const std::exception& error) {
                          qCWarning(lcSession).noquote() << "Could not delete project" << failureMessage(error);
                      });
              })
        .unwrap();
}

// ---- Automatic layout ---------------------------------------------------------------------

SpreadList DesignerSession::withActiveSpread(SpreadRef spread) const
{
    auto items = spreads().toVector();
    items[clampActiveIndex(static_cast<std::size_t>(activeIndex_), items.size())] = std::move(spread);
    return SpreadList(std::move(items));
}

bool DesignerSession::changeActiveSpread(const std::function<std::optional<Spread>(const Spread&)>& edit)
{
    const SpreadRef current = activeSpread();
    if (!hasAlbum() || !current)
        return false;
    std::optional<Spread> changed = edit(*current);
    if (!changed)
        return false;
    changeSpreads(withActiveSpread(std::make_shared<const Spread>(std::move(*changed))));
    return true;
}

void DesignerSession::resetLayoutState()
{
    // Requests still running belong to the album that was replaced.
    ++layoutRequest_;
    layoutBusy_ = false;
    layoutPicker_.close();
    tooManyPhotos_.reset();
    spacingDrag_.reset();
    Q_EMIT layoutStateChanged();
}

void DesignerSession::setLayoutBusy(bool busy)
{
    if (layoutBusy_ == busy)
        return;
    layoutBusy_ = busy;
    Q_EMIT layoutStateChanged();
}

QFuture<void> DesignerSession::arrangeSpread(const std::vector<PhotoRef>& photos)
{
    if (!hasAlbum())
        return readyFuture();
    if (photos.size() > static_cast<std::size_t>(kMaxPhotosPerSpread)) {
        closeLayoutPicker();
        tooManyPhotos_ = TooManyPhotosDialog{kMaxPhotosPerSpread, static_cast<int>(photos.size())};
        Q_EMIT layoutStateChanged();
        return readyFuture();
    }
    const int request = ++layoutRequest_;
    const SpreadRef target = activeSpread();
    setLayoutBusy(true);
    QPointer<DesignerSession> self(this);
    return analyser_.analysePhotos(photos)
        .then(this,
              [self, request, target](const std::vector<PhotoRef>& analysed) {
                  if (!self)
                      return;
                  // A later request, an edit of the spread or another current spread wins.
                  const bool current = request == self->layoutRequest_ && target && self->activeSpread() == target
                      && !target->isCover();
                  if (current) {
                      const std::vector<LayoutCandidate> candidates =
                          smartSpreadLayouts(layoutPhotosOf(analysed), layoutOptions(*self->settings_));
                      if (!candidates.empty())
                          self->applyLayoutCandidate(analysed, candidates.front());
                      self->openLayoutPicker(analysed);
                  }
                  if (request == self->layoutRequest_)
                      self->setLayoutBusy(false);
              })
        .onFailed(this, [self, request] {
            if (self && request == self->layoutRequest_)
                self->setLayoutBusy(false);
        });
}

void DesignerSession::applyLayoutCandidate(const std::vector<PhotoRef>& photos, const LayoutCandidate& candidate)
{
    changeActiveSpread([&](const Spread& spread) -> std::optional<Spread> {
        if (spread.isCover())
            return std::nullopt;
        return spreadWithCandidate(spread, photos, candidate);
    });
}

bool DesignerSession::isLayoutPickerShown() const
{
    return layoutBusy_ || (layoutPicker_.isOpen() && !layoutPickerCandidates().empty());
}

const std::vector<LayoutCandidate>& DesignerSession::layoutPickerCandidates() const
{
    static const std::vector<LayoutCandidate> none;
    return settings_ ? layoutPicker_.candidates(*settings_) : none;
}

void DesignerSession::openLayoutPicker(std::vector<PhotoRef> photos)
{
    if (photos.size() < 2) {
        closeLayoutPicker();
        return;
    }
    layoutPicker_.open(std::move(photos));
    Q_EMIT layoutStateChanged();
}

void DesignerSession::closeLayoutPicker()
{
    if (!layoutPicker_.isOpen())
        return;
    layoutPicker_.close();
    Q_EMIT layoutStateChanged();
}

void DesignerSession::setLayoutPickerStyle(LayoutStyle style)
{
    if (layoutPicker_.style() == style)
        return;
    layoutPicker_.setStyle(style);
    Q_EMIT layoutStateChanged();
}

void DesignerSession::chooseLayoutCandidate(int index)
{
    if (layoutBusy_)
        return;
    const std::vector<LayoutCandidate>& candidates = layoutPickerCandidates();
    if (index < 0 || static_cast<std::size_t>(index) >= candidates.size())
        return;
    const LayoutCandidate chosen = candidates[static_cast<std::size_t>(index)];
    const std::vector<PhotoRef> photos = layoutPicker_.photos();
    applyLayoutCandidate(photos, chosen);
}

void DesignerSession::dismissTooManyPhotos()
{
    if (!tooManyPhotos_)
        return;
    tooManyPhotos_.reset();
    Q_EMIT layoutStateChanged();
}

// ---- Spacing and page layouts ---------------------------------------------------------------

void DesignerSession::spacingDragStart()
{
    // A second start without an end keeps the first: its list is the one to undo to.
    if (!hasAlbum() || spacingDrag_)
        return;
    spacingDrag_ = beginSpacingDrag(spreads(), activeSpread(), *settings_);
}

void DesignerSession::spacingChange(const SpacingPatch& patch)
{
    if (!hasAlbum())
        return;
    changeSettings([&](AlbumSettings& settings) { patch.applyTo(settings); });
    const SpreadRef spread = activeSpread();
    if (!spread || spread->isCover())
        return;
    const SpacingSnapshot* snapshot = spacingDrag_ ? spacingDrag_->snapshotFor(*spread) : nullptr;
    const SpreadList changed = withActiveSpread(respacedSpread(*spread, *settings_, snapshot));
    if (snapshot)
        setSpreadsLive(changed);
    else
        changeSpreads(changed);
}

void DesignerSession::spacingDragEnd()
{
    if (!spacingDrag_)
        return;
    const SpreadList before = spacingDrag_->before;
    spacingDrag_.reset();
    commitLiveEdit(before);
}

void DesignerSession::evenOutGaps()
{
    closeLayoutPicker();
    const bool changed = changeActiveSpread([this](const Spread& spread) -> std::optional<Spread> {
        if (spread.isCover())
            return std::nullopt;
        return *respacedSpread(spread, *settings_, nullptr);
    });
    if (changed)
        notify(QStringLiteral("Spacing reset without changing the layout"), NoticeKind::Success);
}

void DesignerSession::applyPageTemplate(bool rightPage, const QString& templateId)
{
    closeLayoutPicker();
    const std::string id = templateId.toStdString();
    changeActiveSpread([&](const Spread& spread) {
        return spreadWithPageTemplate(spread, rightPage, id, *settings_);
    });
}

void DesignerSession::reflowPage(bool rightPage, int frameIndex)
{
    closeLayoutPicker();
    changeActiveSpread([&](const Spread& spread) {
        return spreadWithPageReflowed(spread, rightPage, frameIndex, *settings_);
    });
}

void DesignerSession::dropDraggedPhotoOnPage(bool rightPage)
{
    const std::optional<DragSource> source = dragSource_;
    dragSource_.reset();
    poolSelection_.clear();
    Q_EMIT transientStateChanged();
    if (!source)
        return;
    closeLayoutPicker();
    changeActiveSpread([&](const Spread& spread) {
        return spreadWithFramePhotoDropped(spread, source->rightPage, source->slotIndex, rightPage, *settings_);
    });
}

} // namespace quillory
