/*
 * Carries out three jobs on photos' original files: relinking missing ones, replacing the photo of
 * a frame or cover side, and rebuilding a photo from its file. Each job is a chain of futures
 * whose continuations use `this` as context and check a QPointer before touching the object, since
 * it may be gone when a picker or import answers. Relinking and reloading both end in
 * switchPhotos, which swaps pool photos for new copies with the same id. Relinking imports one
 * file at a time and keeps its state in a shared LocateRun; locateProgress_ doubles as its busy
 * flag.
 */
#include "session/PhotoOriginals.h"

#include "session/CoverEdits.h"
#include "session/DesignerSession.h"
#include "session/DisplayLoader.h"
#include "session/FallbackFuture.h"
#include "session/HostCalls.h"
#include "session/ImagePipeline.h"
#include "session/OriginalMatcher.h"
#include "session/PhotoImport.h"
#include "session/PhotoLog.h"
#include "bus/CommandBus.h"

#include <QPointer>
#include <QPromise>

#include <algorithm>

namespace quillory {

namespace {

QFuture<void> readyVoid()
{
    return QtFuture::makeReadyFuture();
}

// Reads the exception being handled, so it has to be called from within an onFailed handler;
// anywhere else there is no current exception to describe.
QString failureText()
{
    return fallback::failureText(std::current_exception());
}

// `imported` as the new state of `photo`: the id of `photo`, with its original at hand.
PhotoRef asCopyOf(const PhotoRef& imported, const PoolPhoto& photo)
{
    // Works on a fresh object, so the photo the pipeline returned stays as it was. Everything but
    // the id and the needsFull flag comes from the import.
    auto copy = std::make_shared<PoolPhoto>(*imported);
    copy->id = photo.id;
    copy->needsFull = false;
    return copy;
}

} // namespace

// State of one locate search, shared by the continuations of its imports. They hold the only
// references between two steps, so the run lives exactly as long as something can still continue
// it; were it dropped before finish(), the promise's destructor would cancel the future.
struct PhotoOriginals::LocateRun {
    // The lambda is called at once, within the initializer, so capturing `files` by reference is
    // fine; the candidates keep the order in which the files were picked.
    explicit LocateRun(const QList<PickedFile>& files)
        : matcher([&files] {
            QList<OriginalCandidate> candidates;
            for (const PickedFile& file : files)
                candidates.append(OriginalCandidate{file.path, file.name, file.size});
            return candidates;
        }())
    {
    }
    OriginalMatcher matcher;
    std::vector<PhotoRef> waiting; // pool photos needing their originals, in pool order
    // Index of the photo being tried. It moves on once per photo, whether relinked, unmatched or
    // failed, so it also serves as the progress count.
    std::size_t next = 0;
    // Finished copies, held back until finishLocate puts them all in the pool in one step.
    std::vector<PhotoRef> relinked;
    QList<PhotoRef> missing;
    QPromise<void> promise;
};

PhotoOriginals::PhotoOriginals(DesignerSession& session, ImagePipeline& pipeline, DisplayLoader& displays, CommandBus& bus,
                               QObject* parent)
    : QObject(parent)
    , session_(session)
    , pipeline_(pipeline)
    , displays_(displays)
    , bus_(bus)
{
}

PhotoOriginals::~PhotoOriginals() = default;

void PhotoOriginals::setLocateProgress(std::optional<LocateProgress> progress)
{
    locateProgress_ = progress;
    Q_EMIT locateProgressChanged();
}

// Display copies are forgotten and the signal is sent for every photo before the pool changes, so
// that listeners have dropped their old pictures by the time the session shows the new ones.
void PhotoOriginals::switchPhotos(const std::vector<PhotoRef>& copies)
{
    for (const PhotoRef& copy : copies) {
        displays_.forgetDisplay(copy->id);
        Q_EMIT picturesReplaced(QString::fromStdString(copy->id));
    }
    session_.replacePhotos(copies);
}

// ---- Locate originals -------------------------------------------------------------------------

QFuture<void> PhotoOriginals::locateOriginals()
{
    if (locateProgress_ || !session_.hasAlbum())
        return readyVoid();
    // Set before the picker opens, so a second call meanwhile returns at once. Each early exit
    // below must clear it again, or no later search could start.
    setLocateProgress(LocateProgress{});
    QPointer<PhotoOriginals> self(this);
    return HostCalls(bus_)
        .pickPhotos()
        .then(this,
              [self](const BusResult& answer) -> QFuture<void> {
                  if (!self)
                      return readyVoid();
                  if (answer.isError()) {
                      qCCritical(lcPhotos) << "Locate originals failed" << answer.error;
                      self->setLocateProgress(std::nullopt);
                      self->session_.noticeBoard().notify(QStringLiteral("Could not locate originals"), NoticeKind::Error);
                      return readyVoid();
                  }
                  const QList<PickedFile> files = pickedFilesFrom(answer.json);
                  if (files.isEmpty()) {
                      self->setLocateProgress(std::nullopt);
                      return readyVoid();
                  }
                  // Collects the photos as they are now; ones deleted during the search keep their
                  // place in the list and are sorted out in finishLocate.
                  auto run = std::make_shared<LocateRun>(files);
                  for (const PhotoRef& photo : self->session_.photos())
                      if (photo && photo->needsFull)
                          run->waiting.push_back(photo);
                  run->promise.start();
                  QFuture<void> done = run->promise.future();
                  // Has to come before locateNext: with no match at all, that call runs straight
                  // through to finishLocate, which clears the progress, and setting it afterwards
                  // would leave the search looking active.
                  self->setLocateProgress(LocateProgress{0, int(run->waiting.size())});
                  self->locateNext(run);
                  return done;
              })
        .unwrap();
}

// Example with three waiting photos where only the second has a match: the first goes to `missing`
// (next = 1), the second starts an import and the method returns. When that import ends, next
// becomes 2, progress shows 2 of 3 and the method is called again; the third goes to `missing` and
// finishLocate reports "Relinked 1 file, 2 still missing".
void PhotoOriginals::locateNext(const std::shared_ptr<LocateRun>& run)
{
    // Photos without a match are passed over at once; the first match is imported.
    while (run->next < run->waiting.size()) {
        const PhotoRef photo = run->waiting[run->next];
        const std::optional<OriginalCandidate> match = run->matcher.take(*photo);
        if (match) {
            QPointer<PhotoOriginals> self(this);
            pipeline_.importFromPath(match->path, match->name, match->size)
                .then(this,
                      [self, run, photo](const PhotoRef& imported) {
                          if (!self)
                              return;
                          run->relinked.push_back(asCopyOf(imported, *photo));
                          ++run->next;
                          self->setLocateProgress(LocateProgress{int(run->next), int(run->waiting.size())});
                          self->locateNext(run);
                      })
                .onFailed(this, [self, run, photo, path = match->path] {
                    qCWarning(lcPhotos) << "Could not relink original" << path << failureText();
                    if (!self)
                        return;
                    // A failed import counts as missing, and the search goes on with the next
                    // photo.
                    run->missing.append(photo);
                    ++run->next;
                    self->setLocateProgress(LocateProgress{int(run->next), int(run->waiting.size())});
                    self->locateNext(run);
                });
            return;
        }
        run->missing.append(photo);
        ++run->next;
    }
    finishLocate(run);
}

void PhotoOriginals::finishLocate(const std::shared_ptr<LocateRun>& run)
{
    const int relinked = int(run->relinked.size());
    const int missing = int(run->missing.size());
    // The album may have been closed during the imports. The results are then dropped, but the
    // progress and the promise below are still settled.
    if (session_.hasAlbum()) {
        switchPhotos(run->relinked);
        session_.project().forgetStoredPhotoBytes();
        // Photos deleted meanwhile are no longer waiting.
        QList<PhotoRef> stillMissing;
        // Compares ids, not pointers, because the pool may by now hold a newer copy of the same
        // photo.
        for (const PhotoRef& photo : run->missing)
            if (std::any_of(session_.photos().begin(), session_.photos().end(),
                            [&](const PhotoRef& p) { return p && p->id == photo->id; }))
                stillMissing.append(photo);
        session_.setPhotosAwaitingOriginals(stillMissing);
        QString message = QStringLiteral("Relinked %1 file%2").arg(relinked).arg(relinked == 1 ? "" : "s");
        if (missing > 0)
            message += QStringLiteral(", %1 still missing").arg(missing);
        session_.noticeBoard().notify(message, missing > 0 ? NoticeKind::Error : NoticeKind::Success);
    }
    // Cleared before the promise finishes, so that whoever waits on the future can start another
    // search right away.
    setLocateProgress(std::nullopt);
    run->promise.finish();
}

// ---- Replace Image… ---------------------------------------------------------------------------

QFuture<PhotoRef> PhotoOriginals::pickReplacement()
{
    QPointer<PhotoOriginals> self(this);
    return HostCalls(bus_)
        .pickPhotos()
        .then(this,
              [self](const BusResult& answer) -> QFuture<PhotoRef> {
                  // Thrown inside a continuation, this becomes the failure of the returned future
                  // and reaches the callers' onFailed. A cancelled pick instead gives a null
                  // PhotoRef, which they pass over without a notice.
                  if (answer.isError())
                      throw PipelineError(answer.error);
                  const QList<PickedFile> files = pickedFilesFrom(answer.json);
                  if (!self || files.isEmpty())
                      return QtFuture::makeReadyFuture(PhotoRef());
                  const PickedFile& first = files.front();
                  return self->pipeline_.importFile(PhotoFile{nullptr, first.name, {}, first.path, first.size});
              })
        .unwrap();
}

QFuture<void> PhotoOriginals::replaceFrameImage(FrameKey frame)
{
    // The spread is fixed here by its id, so the image goes to the frame the user chose even if
    // another spread is active by the time the import ends.
    const SpreadRef spread = session_.activeSpread();
    if (!spread || spread->isCover())
        return readyVoid();
    QPointer<PhotoOriginals> self(this);
    return pickReplacement()
        .then(this,
              [self, spreadId = spread->id, key = frame](const PhotoRef& photo) {
                  if (self && photo && !self->session_.setFrameImage(spreadId, key, photo))
                      qCWarning(lcPhotos) << "Replace failed"
                                          << "the frame is gone";
              })
        .onFailed(this, [self] {
            qCWarning(lcPhotos) << "Replace failed" << failureText();
            if (self)
                self->session_.noticeBoard().notify(QStringLiteral("Could not replace image"), NoticeKind::Error);
        });
}

QFuture<void> PhotoOriginals::replaceCoverImage(CoverSide side)
{
    QPointer<PhotoOriginals> self(this);
    return pickReplacement()
        .then(this,
              [self, side](const PhotoRef& photo) {
                  if (!self || !photo)
                      return;
                  // Unlike for a frame, the active spread is looked up after the import; if the
                  // user has left the cover by then, the photo is not used.
                  const SpreadRef spread = self->session_.activeSpread();
                  if (!spread || !spread->isCover())
                      return;
                  // Joins the pool first, so the cover never refers to a photo the pool lacks.
                  self->session_.addPhotos({photo});
                  CoverEdits(self->session_).setPhoto(side, photo);
              })
        .onFailed(this, [self] {
            qCWarning(lcPhotos) << "Replace failed" << failureText();
            if (self)
                self->session_.noticeBoard().notify(QStringLiteral("Could not replace image"), NoticeKind::Error);
        });
}

// ---- Reload from Original -------------------------------------------------------------------------

QFuture<void> PhotoOriginals::reloadFromOriginal(const PhotoRef& photo, bool silent)
{
    if (!photo || !photo->path || photo->path->empty()) {
        if (!silent)
            session_.noticeBoard().notify(QStringLiteral("No original file on disk"), NoticeKind::Error);
        return readyVoid();
    }
    // The lambda below captures `old` by value, which copies the whole photo, so its id stays at
    // hand however the pool changes during the import.
    const PoolPhoto& old = *photo;
    QPointer<PhotoOriginals> self(this);
    const QString path = QString::fromStdString(*old.path);
    return pipeline_.importFile(PhotoFile{nullptr, QString::fromStdString(old.name), {}, path, 0})
        .then(this,
              [self, old, silent](const PhotoRef& imported) {
                  if (!self)
                      return;
                  const PhotoRef copy = asCopyOf(imported, old);
                  self->switchPhotos({copy});
                  // A photo that was waiting for its original has it now.
                  QList<PhotoRef> waiting = self->session_.photosAwaitingOriginals();
                  // The session's list is written back only if an entry was really removed.
                  if (waiting.removeIf([&](const PhotoRef& p) { return p && p->id == old.id; }) > 0)
                      self->session_.setPhotosAwaitingOriginals(waiting);
                  if (!silent)
                      self->session_.noticeBoard().notify(QStringLiteral("Reloaded from original"), NoticeKind::Success);
              })
        .onFailed(this, [self, silent, path] {
            qCWarning(lcPhotos) << "Reload failed" << path << failureText();
            if (self && !silent)
                self->session_.noticeBoard().notify(QStringLiteral("Could not reload original"), NoticeKind::Error);
        });
}

} // namespace quillory
