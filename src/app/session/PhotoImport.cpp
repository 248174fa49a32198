/*
 * Files from the picker, from dropped paths or held in memory are imported into the open album's
 * pool in batches. Each way in sorts its files by name and fills a Run with one callback that
 * imports a file and one that decides whether its photo is kept. After startRun, runNextBatch and
 * finishBatch alternate through the event loop until the files run out or the album changes, and
 * endRun then shows the notice and finishes the promise. Several runs can be active at once, and
 * the published progress is their sum.
 */
#include "session/PhotoImport.h"

#include "session/DesignerSession.h"
#include "session/FallbackFuture.h"
#include "session/HostCalls.h"
#include "session/NaturalNameOrder.h"
#include "session/PhotoLog.h"
#include "document/RandomIds.h"
#include "session/WindowVisibility.h"
#include "bus/CommandBus.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace quillory {

namespace {

const QStringList kPhotoExtensions{
    QStringLiteral(".jpg"),  QStringLiteral(".jpeg"), QStringLiteral(".png"), QStringLiteral(".webp"), QStringLiteral(".tif"),
    QStringLiteral(".tiff"), QStringLiteral(".gif"),  QStringLiteral(".bmp"), QStringLiteral(".heic"), QStringLiteral(".heif")};

// Accepts both kinds of slash. Without one, both searches give -1 and the whole text is returned;
// a path ending in a slash gives an empty name.
QString lastComponent(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

// The stable sort leaves files of equal rank in the order they were given, which decides which of
// two duplicates comes first.
template <class File>
void sortByName(QList<File>& files)
{
    std::stable_sort(files.begin(), files.end(), [](const File& a, const File& b) { return naturalNameLess(a.name, b.name); });
}

// The dot is part of each extension, so "IMG_1.JPG" matches while "myjpg" does not.
bool isPhotoName(const QString& name)
{
    return std::any_of(kPhotoExtensions.begin(), kPhotoExtensions.end(),
                       [&](const QString& extension) { return name.endsWith(extension, Qt::CaseInsensitive); });
}

QString droppedName(const QString& path)
{
    const QString name = lastComponent(path);
    return name.isEmpty() ? QStringLiteral("photo") : name;
}

// Names of a notice: a long list is cut after a few, so the notice stays readable.
constexpr qsizetype kNamesShown = 5;

// Takes its own copy of the list to sort. Seven names give the first five followed by " and 2
// more".
QString nameList(QStringList names)
{
    std::stable_sort(names.begin(), names.end(), naturalNameLess);
    QString text = names.mid(0, kNamesShown).join(QStringLiteral(", "));
    if (names.size() > kNamesShown)
        text += QStringLiteral(" and %1 more").arg(names.size() - kNamesShown);
    return text;
}

} // namespace

// Two skipped files and one damaged photo give "2 files skipped: a.txt, b.txt · 1 damaged photo:
// c.jpg". Both lists empty give an empty text, which endRun takes as nothing to show. The wording
// and the names are filled in by a single arg call, so a file name that contains "%1" or "%3" is
// not itself replaced.
QString importNotice(const QStringList& skipped, const QStringList& damaged)
{
    QStringList parts;
    if (!skipped.isEmpty())
        parts << QStringLiteral("%1 %2 skipped: %3")
                     .arg(skipped.size())
                     .arg(skipped.size() == 1 ? QStringLiteral("file") : QStringLiteral("files"), nameList(skipped));
    if (!damaged.isEmpty())
        parts << QStringLiteral("%1 %2: %3")
                     .arg(damaged.size())
                     .arg(damaged.size() == 1 ? QStringLiteral("damaged photo") : QStringLiteral("damaged photos"),
                          nameList(damaged));
    return parts.join(QStringLiteral(" \u00b7 "));
}

// An answer that is not an array gives no files, and an entry without a text path and name is
// passed over. A missing size is no reason to drop an entry; the file then keeps its default size.
QList<PickedFile> pickedFilesFrom(const Json& answer)
{
    QList<PickedFile> files;
    if (!answer.is_array())
        return files;
    for (const Json& entry : answer) {
        if (!entry.is_object() || !entry.contains("path") || !entry["path"].is_string() || !entry.contains("name")
            || !entry["name"].is_string())
            continue;
        PickedFile file;
        file.path = QString::fromStdString(entry["path"].get<std::string>());
        file.name = QString::fromStdString(entry["name"].get<std::string>());
        if (entry.contains("size") && entry["size"].is_number())
            file.size = entry["size"].get<double>();
        files.append(file);
    }
    return files;
}

// Two photos count as the same when both name and size agree. The name is taken letter for letter,
// so a.jpg and A.JPG of one size are different photos.
std::string duplicateKey(const std::string& name, double size)
{
    return name + ":" + shortestDecimal(size);
}

QList<PickedFile> droppedPhotoFiles(const QStringList& paths)
{
    QList<PickedFile> files;
    for (const QString& path : paths) {
        const QString name = droppedName(path);
        // Only the path is known for a dropped file. Size 0 marks the size as unknown, which puts
        // off the duplicate check until the photo has been imported.
        if (isPhotoName(name))
            files.append(PickedFile{path, name, 0});
    }
    return files;
}

// One import run. `importOne` imports the file at an index and answers its photo, or null when
// it is skipped; `keep` decides, in list order once the batch is done, whether a photo joins
// the pool.
struct PhotoImport::Run {
    std::size_t count = 0;
    std::function<QFuture<PhotoRef>(std::size_t)> importOne;
    std::function<bool(const PoolPhoto&)> keep;
    // Starts as the keys of the photos already in the pool and grows with those the run claims.
    std::unordered_set<std::string> keys;
    std::size_t next = 0;
    // Counts files whose batch has finished, whereas next already includes the batch in progress.
    int done = 0;
    // The project key when the run began; the run is given up as soon as the session's key
    // differs.
    std::optional<QString> album;
    QStringList skipped; // files no route could read, and files that are not photos
    QStringList damaged; // photos kept whose files end early
    QPromise<void> promise;
};

PhotoImport::PhotoImport(DesignerSession& session, ImagePipeline& pipeline, CommandBus& bus, QObject* parent)
    : QObject(parent)
    , session_(session)
    , pipeline_(pipeline)
    , bus_(bus)
    , batchSize_(importBatchSize())
    , visibilityGate_(waitUntilVisible)
{
}

PhotoImport::~PhotoImport() = default;

// ---- Starting runs ------------------------------------------------------------------------------

QFuture<void> PhotoImport::importPhotographs()
{
    // A second pick is refused while a run is active or the picker is still open. Dropped files
    // are not held back by this and can run alongside.
    if (isRunning() || picking_)
        return QtFuture::makeReadyFuture();
    picking_ = true;
    QPointer<PhotoImport> self(this);
    // The continuation itself answers a future; unwrap flattens the two, so the caller's future
    // finishes with the import run and not with the closing of the picker.
    return HostCalls(bus_)
        .pickPhotos()
        .then(this,
              [self](const BusResult& answer) -> QFuture<void> {
                  if (!self)
                      return QtFuture::makeReadyFuture();
                  // Cleared before the answer is examined, so picking is possible again after an
                  // error or an empty choice too.
                  self->picking_ = false;
                  if (answer.isError()) {
                      qCCritical(lcPhotos) << "Pick photos failed" << answer.error;
                      return QtFuture::makeReadyFuture();
                  }
                  const QList<PickedFile> files = pickedFilesFrom(answer.json);
                  if (files.isEmpty())
                      return QtFuture::makeReadyFuture();
                  return self->importPicked(files);
              })
        .unwrap();
}

QFuture<void> PhotoImport::importDroppedPaths(const QStringList& paths)
{
    QStringList skipped;
    // Uses the same name test as droppedPhotoFiles, so each path ends up either among the skipped
    // names or among the files to import.
    for (const QString& path : paths)
        if (!isPhotoName(droppedName(path)))
            skipped << droppedName(path);
    const QList<PickedFile> files = droppedPhotoFiles(paths);
    // No run starts without a photo, so endRun would never show the skipped names; they are
    // reported here.
    if (files.isEmpty()) {
        reportSkippedOnly(skipped);
        return QtFuture::makeReadyFuture();
    }
    return importPicked(files, skipped);
}

QFuture<void> PhotoImport::importPicked(QList<PickedFile> files)
{
    return importPicked(std::move(files), {});
}

QFuture<void> PhotoImport::importPicked(QList<PickedFile> files, const QStringList& skipped)
{
    // Sorted before the run is built, because file indexes, batches and the order of adding to the
    // pool all follow this list.
    sortByName(files);
    auto run = std::make_shared<Run>();
    run->count = static_cast<std::size_t>(files.size());
    run->skipped = skipped;
    // The callbacks are stored inside the run, so they hold a plain pointer; a shared pointer
    // would make the run own itself and never be freed.
    Run* state = run.get();
    run->importOne = [this, files, state](std::size_t index) -> QFuture<PhotoRef> {
        const PickedFile& file = files[qsizetype(index)];
        // A known size can be checked before importing; an unknown one only after.
        if (file.size != 0 && state->keys.contains(duplicateKey(file.name.toStdString(), file.size)))
            return QtFuture::makeReadyFuture(PhotoRef());
        return importPickedFile(file, *state);
    };
    // The insert succeeds only for a key not seen before, so it both tests and claims. It uses the
    // name and size of the imported photo, which also catches files whose size was unknown. As
    // photos are kept in list order, the first of two equal files wins even if the second was
    // decoded sooner.
    run->keep = [state](const PoolPhoto& photo) { return state->keys.insert(duplicateKey(photo.name, photo.size)).second; };
    return startRun(run);
}

QFuture<void> PhotoImport::importDropped(QList<PhotoFile> files)
{
    QStringList skipped;
    // The filter also collects the names of the files it removes, for the notice.
    files.removeIf([&skipped](const PhotoFile& file) {
        const bool image = file.type.startsWith(QStringLiteral("image/"));
        if (!image)
            skipped << file.name;
        return !image;
    });
    if (files.isEmpty()) {
        reportSkippedOnly(skipped);
        return QtFuture::makeReadyFuture();
    }
    // The size is part of the duplicate key, so it is filled in from the bytes before any key is
    // built.
    for (PhotoFile& file : files)
        if (file.size == 0 && file.bytes)
            file.size = double(file.bytes->size());
    sortByName(files);
    auto run = std::make_shared<Run>();
    run->count = static_cast<std::size_t>(files.size());
    run->skipped = skipped;
    Run* state = run.get();
    run->importOne = [this, files, state](std::size_t index) -> QFuture<PhotoRef> {
        const PhotoFile& file = files[qsizetype(index)];
        // Claimed before importing, so a second identical file in the run is skipped.
        if (!state->keys.insert(duplicateKey(file.name.toStdString(), file.size)).second)
            return QtFuture::makeReadyFuture(PhotoRef());
        return importPhotoFile(file, *state);
    };
    // Duplicates were already turned away in importOne, and the photo's own key is in the set by
    // now; testing it again could reject the photo that claimed it.
    run->keep = [](const PoolPhoto&) { return true; };
    return startRun(run);
}

// ---- One file -------------------------------------------------------------------------------------

QFuture<PhotoRef> PhotoImport::importPickedFile(const PickedFile& file, Run& run)
{
    ImagePipeline* pipeline = &pipeline_;
    // The file is first imported straight from its path. If that fails, its bytes are read and
    // decoded in process, and only when this fails as well is the file listed as skipped and
    // answered with a null photo. A failure therefore does not stop the rest of the batch.
    return fallback::orElse<PhotoRef>(pipeline_.importFromPath(file.path, file.name, file.size), this,
                                      [this, pipeline, file](const QString& error) {
                                          qCWarning(lcPhotos)
                                              << "Native import failed, falling back to webview decode" << file.path << error;
                                          return pipeline->readPickedFile(file.path, file.name)
                                              .then(this,
                                                    [pipeline, file](const TypedBytes& data) {
                                                        return pipeline->decodeInProcess(
                                                            PhotoFile{data.bytes, file.name, data.type, file.path, file.size});
                                                    })
                                              .unwrap();
                                      })
        .onFailed(this, [&run, file] {
            qCCritical(lcPhotos) << "Failed to load picked photo" << file.path << fallback::failureText(std::current_exception());
            run.skipped << file.name;
            return PhotoRef();
        });
}

QFuture<PhotoRef> PhotoImport::importPhotoFile(const PhotoFile& file, Run& run)
{
    // The run outlives its files' imports: its batch waits for every one of them.
    return pipeline_.importFile(file).onFailed(this, [&run, file] {
        qCCritical(lcPhotos) << "Failed to load photo" << file.name << fallback::failureText(std::current_exception());
        run.skipped << file.name;
        return PhotoRef();
    });
}

void PhotoImport::reportSkippedOnly(const QStringList& skipped)
{
    // Without an open album the skipped names are dropped silently.
    if (!skipped.isEmpty() && session_.hasAlbum())
        session_.noticeBoard().notify(importNotice(skipped, {}), NoticeKind::Error);
}

// ---- Batches ----------------------------------------------------------------------------------------

QFuture<void> PhotoImport::startRun(const std::shared_ptr<Run>& run)
{
    run->promise.start();
    QFuture<void> finished = run->promise.future();
    // With no album there is no pool to fill, so the future finishes at once and no file is read.
    if (!session_.hasAlbum()) {
        run->promise.finish();
        return finished;
    }
    // The callbacks read this set through the run, so it has to be filled before the first batch
    // starts.
    run->keys = poolKeys();
    run->album = session_.project().currentProjectKey();
    runs_.push_back(run);
    publishProgress();
    runNextBatch(run);
    return finished;
}

void PhotoImport::runNextBatch(const std::shared_ptr<Run>& run)
{
    // A finished list and an abandoned album both leave through endRun, so the caller's future
    // finishes in either case.
    if (run->next >= run->count || isAbandoned(*run)) {
        endRun(run);
        return;
    }
    QPointer<PhotoImport> self(this);
    const auto startBatch = [self, run] {
        if (!self)
            return;
        // The album may have been closed or replaced while the run waited for the window to be
        // visible, so it is checked again before files are read.
        if (self->isAbandoned(*run)) {
            self->endRun(run);
            return;
        }
        const std::size_t begin = run->next;
        // Ten files with a batch size of four would give the ranges 0 to 3, 4 to 7 and 8 to 9.
        const std::size_t end = std::min(run->count, begin + std::size_t(self->batchSize_));
        run->next = end;
        struct Batch {
            std::vector<PhotoRef> results;
            std::size_t waiting = 0;
        };
        auto batch = std::make_shared<Batch>();
        batch->results.resize(end - begin);
        // Set to the full count before any answer is attached, so a file answered at once, such as
        // a known duplicate, cannot end the batch early.
        batch->waiting = end - begin;
        // Every file of the batch starts before any answer is looked at.
        std::vector<QFuture<PhotoRef>> imports;
        for (std::size_t index = begin; index < end; ++index)
            imports.push_back(run->importOne(index));
        for (std::size_t i = 0; i < imports.size(); ++i) {
            // Stores each photo at its file's place, whatever order the answers come in; the last
            // one passes the batch on. Failed and cancelled imports settle with null, without
            // which the count would never reach zero.
            const auto settle = [self, run, batch, i](PhotoRef photo) {
                batch->results[i] = std::move(photo);
                if (--batch->waiting == 0 && self)
                    self->finishBatch(run, batch->results);
            };
            QObject* context = self.data();
            imports[i].then(context, settle).onFailed(context, [settle] { settle(nullptr); }).onCanceled(context, [settle] {
                settle(nullptr);
            });
        }
    };
    // Without a gate the batch starts as soon as the future is handled. A cancelled wait starts it
    // as well, since the run would otherwise stay unfinished.
    QFuture<void> visible = visibilityGate_ ? visibilityGate_() : QtFuture::makeReadyFuture();
    visible.then(this, startBatch).onCanceled(this, startBatch);
}

void PhotoImport::finishBatch(const std::shared_ptr<Run>& run, const std::vector<PhotoRef>& results)
{
    // Photos decoded for an album that has since been closed or replaced are dropped here and do
    // not reach another album's pool.
    if (isAbandoned(*run)) {
        endRun(run);
        return;
    }
    QList<PhotoRef> kept;
    for (const PhotoRef& photo : results)
        if (photo && run->keep(*photo)) {
            kept.append(photo);
            // Only photos that are kept are named as damaged; a damaged duplicate goes
            // unmentioned.
            if (photo->damaged)
                run->damaged << QString::fromStdString(photo->name);
        }
    session_.addPhotos(kept);
    // Skipped and failed files count as done too.
    run->done += static_cast<int>(results.size());
    publishProgress();
    // Lets the window paint the new photos before the next batch starts.
    QPointer<PhotoImport> self(this);
    QTimer::singleShot(0, this, [self, run] {
        if (self)
            self->runNextBatch(run);
    });
}

void PhotoImport::endRun(const std::shared_ptr<Run>& run)
{
    const auto found = std::find(runs_.begin(), runs_.end(), run);
    // A run missing from the list has already ended. Returning here keeps its notice from
    // appearing twice and its promise from being finished again.
    if (found == runs_.end())
        return;
    // Removed before progress is published, so the sum no longer includes it and the display is
    // cleared when this was the last run.
    runs_.erase(found);
    publishProgress();
    const QString notice = importNotice(run->skipped, run->damaged);
    // A notice about files of an abandoned album would have no meaning in the one open now, so it
    // is not shown.
    if (!notice.isEmpty() && !isAbandoned(*run))
        session_.noticeBoard().notify(notice, NoticeKind::Error);
    run->promise.finish();
}

bool PhotoImport::isAbandoned(const Run& run) const
{
    // The album the run imports into was closed or replaced.
    return !session_.hasAlbum() || session_.project().currentProjectKey() != run.album;
}

void PhotoImport::publishProgress()
{
    // An empty value, unlike a progress of 0 of 0, tells the session that no import is running.
    if (runs_.empty()) {
        session_.setImportProgress(std::nullopt);
        return;
    }
    ImportProgress progress;
    // Runs at 3 of 10 and 5 of 20 are shown together as 8 of 30, so the total drops when one of
    // them ends.
    for (const auto& run : runs_) {
        progress.done += run->done;
        progress.total += static_cast<int>(run->count);
    }
    session_.setImportProgress(progress);
}

std::unordered_set<std::string> PhotoImport::poolKeys() const
{
    std::unordered_set<std::string> keys;
    for (const PhotoRef& photo : session_.photos())
        keys.insert(duplicateKey(photo->name, photo->size));
    return keys;
}

} // namespace quillory
