#pragma once
// Turns image files into pool photos with their reduced copies, by the fastest route that
// works: the host's rendition service reading the file by path, the same service fed with the
// file's bytes, or decoding in this process. Also makes display copies for photos on screen.
// Talks to the host only through the command bus; decoding here runs on a pool of its own.
// Lives on the GUI thread; answers arrive there.

#include "document/Album.h"
#include "session/HostCalls.h"
#include "session/InProcessRenditions.h"
#include "session/PipelineError.h"
#include "bus/BusMessage.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <optional>

namespace quillory {

class CommandBus;

// A file's bytes with its media type.
struct TypedBytes {
    Bytes bytes;
    QString type;
};

// An image file to import: its bytes when held (else read from `path` when needed), its name,
// its media type (else taken from the name), its path on disk and its byte count when known.
struct PhotoFile {
    Bytes bytes;
    QString name;
    QString type;
    std::optional<QString> path;
    double size = 0; // 0 when unknown
};

// Imports running at once: the processor count clamped to 4 … 8.
int importBatchSize();

// A pool photo from a rendition record: new id, `name`, `size` (else the record's source
// length), aspect from the record's size (1 when it has none), shown from the display copy
// when the record has one (then display is ready), else from the thumbnail. Throws
// PipelineError for a record whose lengths do not match its bytes.
PoolPhoto photoFromRendition(const QByteArray& record, const QString& name, double size, const std::optional<QString>& path);

// A display copy made from a photo's file; none when the host made none.
struct DisplayCopy {
    std::optional<ImageSource> image;
    bool damaged = false;
};

class ImagePipeline : public QObject {
    Q_OBJECT
public:
    explicit ImagePipeline(CommandBus& bus, QObject* parent = nullptr);
    ~ImagePipeline() override;

    // The three routes in order: by path (when the file has one), from bytes, in this process.
    // Each failure is logged and hands over to the next; only the last one's failure reaches
    // the caller. Every route marks the photo damaged when its file's data ended early.
    QFuture<PhotoRef> importFile(const PhotoFile& file);
    // The thumbnail only, from the host's cache or the file; the photo is shown from the file
    // itself until a display copy is made.
    QFuture<PhotoRef> importFromPath(const QString& path, const QString& name, double size);
    // Both copies made by the host from the file's bytes; nothing is cached.
    QFuture<PhotoRef> importFromBytes(const PhotoFile& file);
    // Both copies made here; a file that does not decode fails. The photo keeps the file's
    // bytes unless it has a path; its size is the file's, else the byte count.
    QFuture<PhotoRef> decodeInProcess(const PhotoFile& file);

    // The whole file at `path`, typed by `name` (else the path).
    QFuture<TypedBytes> readPickedFile(const QString& path, const QString& name);

    // The host's display copy of the file at `path`.
    QFuture<DisplayCopy> nativeDisplayRendition(const QString& path, int maxSide = kDisplayMax);
    // What to show a photo from at display size: its ready display image, the host's display
    // copy of its original (not for a photo awaiting its original, nor for a path that failed
    // before), or a copy scaled down here; falls back to the thumbnail or the photo's image. None when the photo has nothing to
    // show. A copy made from a file whose data ends early announces photoFoundDamaged.
    QFuture<std::optional<ImageSource>> displayRenditionFor(const PhotoRef& photo, int maxSide = kDisplayMax);

Q_SIGNALS:
    // Making a display copy found that the photo's file ends early.
    void photoFoundDamaged(const QString& photoId);

private:
    QFuture<TypedBytes> bytesOf(const PhotoFile& file);
    QFuture<std::optional<ImageSource>> displayFromSource(const PhotoRef& photo, TypedBytes source, int maxSide);

    HostCalls host_;
    QThreadPool decoding_;
    // Paths whose display copy could not be made; forgotten when a path import reads them again.
    QSet<QString> missingOriginals_;
};

} // namespace quillory
