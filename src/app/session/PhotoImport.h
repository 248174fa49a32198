#pragma once
// Import runs that bring photo files into the session's pool: files picked in the host's
// dialog, files dropped on the window by path, and files whose bytes are at hand. A run sorts
// its files by name in natural order, skips duplicates (same name and byte size as a photo
// already in the pool or earlier in the run), imports them in batches of importBatchSize()
// files at once and adds each batch's photos to the pool in one step, in list order, as soon as
// the batch is done. A file no route can read is skipped with a logged error and the run goes
// on; dropped files that are not photos are skipped too. A run that skipped files or brought in
// damaged photos (their data ends early) ends with one notice naming them (importNotice).
// While runs are active the session shows their combined progress and does not autosave.
// Lives on the GUI thread.

#include "session/ImagePipeline.h"

#include <QFuture>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace quillory {

class CommandBus;
class DesignerSession;

// A file chosen in the host's picker, or dropped by path (its size then 0: unknown).
struct PickedFile {
    QString path;
    QString name;
    double size = 0;
};

// The entries of a `pick_photos` answer that name a path and a name, in the answer's order.
QList<PickedFile> pickedFilesFrom(const Json& answer);

// The duplicate key of a photo file: its name, a colon and its byte size.
std::string duplicateKey(const std::string& name, double size);

// The dropped paths that name photos by their extension (.jpg .jpeg .png .webp .tif .tiff .gif
// .bmp .heic .heif, any case), named by their last component ("photo" when it has none), size
// unknown.
QList<PickedFile> droppedPhotoFiles(const QStringList& paths);

// The notice at the end of an import run: "{n} files skipped: a.jpg, b.txt" and "{n} damaged
// photos: c.jpg" (singular for one), joined by " · " when both apply; names in natural order,
// the first five of each and "and {k} more". Empty when there is nothing to say.
QString importNotice(const QStringList& skipped, const QStringList& damaged);

class PhotoImport : public QObject {
    Q_OBJECT
public:
    // Waits until the window can be seen; imports pause before each batch while it cannot.
    using VisibilityGate = std::function<QFuture<void>()>;

    PhotoImport(DesignerSession& session, ImagePipeline& pipeline, CommandBus& bus, QObject* parent = nullptr);
    ~PhotoImport() override;

    void setBatchSize(int files) { batchSize_ = std::max(1, files); }
    void setVisibilityGate(VisibilityGate gate) { visibilityGate_ = std::move(gate); }
    bool isRunning() const { return !runs_.empty(); }

    // "Import Photographs": the host's picker, then an import of the chosen files. Does
    // nothing while a run is active or the picker is open, or when nothing was chosen.
    QFuture<void> importPhotographs();
    // Files dropped on the window by path: the photos among them are imported as picked files;
    // the others count as skipped.
    QFuture<void> importDroppedPaths(const QStringList& paths);
    // Picked files: each by path (the host's thumbnail), else its bytes decoded here.
    QFuture<void> importPicked(QList<PickedFile> files);
    // Files with a media type: those of type image/* through the pipeline's three routes; the
    // others count as skipped.
    QFuture<void> importDropped(QList<PhotoFile> files);

private:
    struct Run;
    QFuture<void> importPicked(QList<PickedFile> files, const QStringList& skipped);
    QFuture<void> startRun(const std::shared_ptr<Run>& run);
    void runNextBatch(const std::shared_ptr<Run>& run);
    void finishBatch(const std::shared_ptr<Run>& run, const std::vector<PhotoRef>& results);
    void endRun(const std::shared_ptr<Run>& run);
    bool isAbandoned(const Run& run) const;
    void publishProgress();
    std::unordered_set<std::string> poolKeys() const;
    QFuture<PhotoRef> importPickedFile(const PickedFile& file, Run& run);
    QFuture<PhotoRef> importPhotoFile(const PhotoFile& file, Run& run);
    void reportSkippedOnly(const QStringList& skipped);

    DesignerSession& session_;
    ImagePipeline& pipeline_;
    CommandBus& bus_;
    int batchSize_;
    VisibilityGate visibilityGate_;
    std::vector<std::shared_ptr<Run>> runs_;
    bool picking_ = false;
};

} // namespace quillory
