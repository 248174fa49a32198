/*
 * Chains the import routes so that the failure of one starts the next, and builds a PoolPhoto from
 * whichever route answers. Host answers arrive as one record holding a header and the copies,
 * which is checked before it is cut up; local decoding runs on decoding_ and yields the copies
 * directly. Display copies follow the same pattern: the host is asked first, then a copy is scaled
 * down here from what the photo still holds. missingOriginals_ links the two halves: a failed
 * display copy adds the path, and a later path import that the host answers removes it.
 */
#include "session/ImagePipeline.h"

#include "session/FallbackFuture.h"
#include "session/PhotoLog.h"
#include "document/RandomIds.h"
#include "document/StoredPhoto.h"
#include "bus/CommandBus.h"
#include "imaging/Rendition.h"
#include "imaging/RenditionService.h"

#include <QDateTime>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>

Q_LOGGING_CATEGORY(lcPhotos, "quillory.photos")

namespace quillory {

namespace {

Bytes toBytes(const char* data, qsizetype length)
{
    // Copies the bytes, so the result outlives the record it was cut from. A length of zero gives
    // an empty vector, not a null pointer.
    const auto* begin = reinterpret_cast<const std::uint8_t*>(data);
    return std::make_shared<const std::vector<std::uint8_t>>(begin, begin + length);
}

ImageSource memorySource(Bytes bytes)
{
    ImageSource source;
    source.bytes = std::move(bytes);
    return source;
}

std::optional<ImageSource> shown(const ImageSource& source)
{
    // Turns an empty source into no value, so callers need to test only the optional.
    return source.empty() ? std::nullopt : std::optional<ImageSource>(source);
}

// The thumbnail, else the photo's image, else nothing.
std::optional<ImageSource> thumbnailOrImage(const PoolPhoto& photo)
{
    return !photo.thumbUrl.empty() ? shown(photo.thumbUrl) : shown(photo.url);
}

QString typeForName(const QString& name, const QString& path)
{
    // A name that is not empty decides alone. The path is used only when the name is empty, not
    // when the name has an unknown ending.
    return QString::fromStdString(mimeForName((name.isEmpty() ? path : name).toStdString()));
}

// The header of a record whose lengths account for all of its bytes.
imaging::RenditionHeader checkedHeader(const QByteArray& record)
{
    const std::optional<imaging::RenditionHeader> header = imaging::readRenditionHeader(record);
    // Callers use the header's lengths as offsets into the record, so a record cut short has to
    // stop here or they would read past its end.
    if (!header || !imaging::isCompleteRendition(record))
        throw PipelineError(QStringLiteral("incomplete rendition record"));
    return *header;
}

template <class T>
QFuture<T> readyFuture(T value)
{
    return QtFuture::makeReadyFuture(std::move(value));
}

} // namespace

int importBatchSize()
{
    const int processors = QThread::idealThreadCount();
    // A count that is not positive is taken as 4. Two processors give 4 imports, six give 6 and
    // sixteen give 8.
    return std::clamp(processors > 0 ? processors : 4, 4, 8);
}

PoolPhoto photoFromRendition(const QByteArray& record, const QString& name, double size, const std::optional<QString>& path)
{
    const imaging::RenditionHeader header = checkedHeader(record);
    // The copies follow the header back to back, thumbnail first: with a thumbLen of 1000 the
    // display copy starts 1000 bytes after this pointer.
    const char* copies = record.constData() + imaging::RenditionHeader::Size;
    const Bytes thumbnail = toBytes(copies, header.thumbLen);
    // A null pointer, not an empty buffer, stands for "no display copy"; url and displayReady
    // below are chosen by testing it.
    const Bytes display = header.displayLen > 0 ? toBytes(copies + header.thumbLen, header.displayLen) : nullptr;

    PoolPhoto photo;
    photo.id = newItemId();
    photo.name = name.toStdString();
    photo.size = size != 0 ? size : double(header.sourceLen);
    // The cast comes before the division, so 3000 by 2000 gives 1.5 and not the whole number 1.
    // The test of both sides also keeps a zero height out of the division.
    photo.aspectRatio = header.width > 0 && header.height > 0 ? double(header.width) / header.height : 1.0;
    photo.path = path ? std::optional<std::string>(path->toStdString()) : std::nullopt;
    photo.thumbUrl = memorySource(thumbnail);
    // Without a display copy both sources share the thumbnail's bytes. displayReady then stays
    // false, so displayRenditionFor still tries to get a larger copy.
    photo.url = memorySource(display ? display : thumbnail);
    photo.thumbBlob = thumbnail;
    photo.displayBlob = display;
    photo.displayReady = display != nullptr;
    return photo;
}

ImagePipeline::ImagePipeline(CommandBus& bus, QObject* parent)
    : QObject(parent)
    , host_(bus)
{
    // A pool of its own keeps long decodes from holding up other work on the global pool. When the
    // pipeline is destroyed, the pool's destructor waits for decodes still running.
    decoding_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

ImagePipeline::~ImagePipeline() = default;

// ---- Import routes ----------------------------------------------------------------------------

QFuture<PhotoRef> ImagePipeline::importFile(const PhotoFile& file)
{
    // The bytes are read once for both later routes.
    const auto fromBytes = [this, file]() -> QFuture<PhotoRef> {
        // If this read fails the whole chain fails, since neither of the remaining routes can work
        // without the bytes.
        return bytesOf(file)
            .then(this,
                  [this, file](const TypedBytes& data) {
                      PhotoFile held = file;
                      // With the bytes filled in, bytesOf answers at once for both importFromBytes
                      // and decodeInProcess and does not go to the disk again.
                      held.bytes = data.bytes;
                      held.type = data.type;
                      return fallback::orElse<PhotoRef>(importFromBytes(held), this, [this, held](const QString& error) {
                          qCWarning(lcPhotos) << "Bytes import failed, falling back to webview decode" << held.name << error;
                          return decodeInProcess(held);
                      });
                  })
            .unwrap();
    };
    // A file without a path, such as one held only in memory, starts at the second route.
    if (!file.path)
        return fromBytes();
    const QString path = *file.path;
    return fallback::orElse<PhotoRef>(importFromPath(path, file.name, file.size), this, [path, fromBytes](const QString& error) {
        qCWarning(lcPhotos) << "Path import failed, trying bytes tier" << path << error;
        return fromBytes();
    });
}

QFuture<PhotoRef> ImagePipeline::importFromPath(const QString& path, const QString& name, double size)
{
    // The display limit of 0 asks for the thumbnail alone. The continuation is bound to this
    // object's thread because it changes missingOriginals_, which has no lock.
    return host_.importRenditions(path, RenditionLimits{kThumbnailMax, 0})
        .then(this, [this, path, name, size](const RenditionAnswer& answer) {
            // The file is back (relinked, located or reloaded): display copies come from it again.
            missingOriginals_.remove(path);
            // An incomplete record throws here. That fails this future, and importFile then goes
            // on to the bytes.
            PoolPhoto photo = photoFromRendition(answer.record, name, size, path);
            photo.damaged = answer.damaged;
            // Shown from the original until the display loader has made its display copy.
            showFromOriginalFile(photo, path.toStdString(), QDateTime::currentMSecsSinceEpoch());
            return PhotoRef(std::make_shared<const PoolPhoto>(std::move(photo)));
        });
}

QFuture<PhotoRef> ImagePipeline::importFromBytes(const PhotoFile& file)
{
    return bytesOf(file)
        .then(this,
              [this, file](const TypedBytes& data) {
                  // The host keeps its own copy of the body.
                  QByteArray body(reinterpret_cast<const char*>(data.bytes->data()), qsizetype(data.bytes->size()));
                  // The inner continuation needs no context object: it works only on its own
                  // captures, so it may run on whichever thread completes the answer.
                  return host_.importRenditionsFromBytes(std::move(body), RenditionLimits{kThumbnailMax, kDisplayMax})
                      .then([file](const RenditionAnswer& answer) {
                          PoolPhoto photo = photoFromRendition(answer.record, file.name, file.size, file.path);
                          photo.damaged = answer.damaged;
                          return PhotoRef(std::make_shared<const PoolPhoto>(std::move(photo)));
                      });
              })
        .unwrap();
}

QFuture<PhotoRef> ImagePipeline::decodeInProcess(const PhotoFile& file)
{
    return bytesOf(file)
        .then(this,
              [this, file](const TypedBytes& data) {
                  // The captured data shares ownership of the bytes, so they stay alive while the
                  // pool thread decodes them.
                  return QtConcurrent::run(&decoding_, [data] { return makeInProcessRenditions(data.bytes, data.type); })
                      .then([file, data](const InProcessRenditions& copies) {
                          // One copy is enough to go on. Only when both are missing does the
                          // import fail, with the decoder's or encoder's text.
                          if (!copies.thumbnail && !copies.display)
                              throw PipelineError(copies.error);
                          PoolPhoto photo;
                          photo.id = newItemId();
                          photo.name = file.name.toStdString();
                          photo.size = file.size != 0 ? file.size : double(data.bytes->size());
                          photo.aspectRatio = copies.aspectRatio;
                          photo.path = file.path ? std::optional<std::string>(file.path->toStdString()) : std::nullopt;
                          // A file on disk is read again when its bytes are needed.
                          if (!file.path) {
                              photo.file = data.bytes;
                              photo.fileType = data.type.toStdString();
                          }
                          // Each source falls back to the other copy when its own was not encoded,
                          // while thumbBlob and displayBlob record only what was really made.
                          photo.url = memorySource(copies.display ? copies.display : copies.thumbnail);
                          photo.thumbUrl = memorySource(copies.thumbnail ? copies.thumbnail : copies.display);
                          photo.thumbBlob = copies.thumbnail;
                          photo.displayBlob = copies.display;
                          // Set even when url had to take the thumbnail, so displayRenditionFor
                          // returns url at once and does not scale again.
                          photo.displayReady = true;
                          photo.damaged = copies.endedEarly;
                          return PhotoRef(std::make_shared<const PoolPhoto>(std::move(photo)));
                      });
              })
        .unwrap();
}

QFuture<TypedBytes> ImagePipeline::readPickedFile(const QString& path, const QString& name)
{
    const QString type = typeForName(name, path);
    return host_.readFileBytes(path).then([type](const QByteArray& data) {
        return TypedBytes{toBytes(data.constData(), data.size()), type};
    });
}

QFuture<TypedBytes> ImagePipeline::bytesOf(const PhotoFile& file)
{
    const QString type = file.type.isEmpty() ? typeForName(file.name, file.path.value_or(QString())) : file.type;
    if (file.bytes)
        return readyFuture(TypedBytes{file.bytes, type});
    if (!file.path)
        return fallback::failed<TypedBytes>(PipelineError(QStringLiteral("no bytes and no path")));
    return readPickedFile(*file.path, file.name).then([type](TypedBytes data) {
        // readPickedFile typed the data by its name. A type given by the caller takes precedence,
        // so a file given as image/png but named scan.dat stays a PNG.
        data.type = type;
        return data;
    });
}

// ---- Display copies ---------------------------------------------------------------------------

QFuture<DisplayCopy> ImagePipeline::nativeDisplayRendition(const QString& path, int maxSide)
{
    return host_.importRenditions(path, RenditionLimits{kThumbnailMax, maxSide}).then([](const RenditionAnswer& answer) {
        const imaging::RenditionHeader header = checkedHeader(answer.record);
        DisplayCopy copy;
        copy.damaged = answer.damaged;
        if (header.displayLen > 0) {
            // The thumbnail lies between the header and the display copy and is skipped by its
            // length.
            const char* display = answer.record.constData() + imaging::RenditionHeader::Size + header.thumbLen;
            copy.image = memorySource(toBytes(display, header.displayLen));
        }
        return copy;
    });
}

QFuture<std::optional<ImageSource>> ImagePipeline::displayRenditionFor(const PhotoRef& photo, int maxSide)
{
    if (!photo)
        return readyFuture(std::optional<ImageSource>());
    // A ready image is returned whatever maxSide is, so a caller asking for a smaller size may get
    // a larger picture.
    if (photo->displayReady && !photo->url.empty())
        return readyFuture(std::optional<ImageSource>(photo->url));

    // Tries the photo's held file bytes first, then its image in memory, then the image file that
    // url points to. It captures by value because it may run long after this method has returned,
    // once the host's answer has failed.
    const auto fromPreview = [this, photo, maxSide]() -> QFuture<std::optional<ImageSource>> {
        const QString name = QString::fromStdString(photo->name);
        if (photo->file) {
            const QString type = photo->fileType.empty() ? typeForName(name, {}) : QString::fromStdString(photo->fileType);
            return displayFromSource(photo, TypedBytes{photo->file, type}, maxSide);
        }
        if (photo->url.empty())
            return readyFuture(shown(photo->thumbUrl));
        if (photo->url.bytes)
            return displayFromSource(photo, TypedBytes{photo->url.bytes, typeForName(name, {})}, maxSide);
        QFuture<TypedBytes> read = readPickedFile(QString::fromStdString(photo->url.path), name);
        // A failed read ends in the thumbnail or the photo's image, so the caller gets something
        // to show and not an error.
        return read.then(this, [this, photo, maxSide](const TypedBytes& data) { return displayFromSource(photo, data, maxSide); })
            .unwrap()
            .onFailed(this, [photo] { return thumbnailOrImage(*photo); });
    };

    // A photo still waiting for its original (not found when its album opened) and a path whose
    // display copy failed before are shown from the stored preview at once: one check per path.
    if (!photo->path || photo->needsFull)
        return fromPreview();
    const QString path = QString::fromStdString(*photo->path);
    if (missingOriginals_.contains(path))
        return fromPreview();
    QFuture<std::optional<ImageSource>> native =
        nativeDisplayRendition(path, maxSide).then(this, [this, id = QString::fromStdString(photo->id)](const DisplayCopy& copy) {
            if (copy.damaged)
                Q_EMIT photoFoundDamaged(id);
            return copy.image;
        });
    return fallback::orElse<std::optional<ImageSource>>(native, this, [this, path, fromPreview](const QString& error) {
        // Several requests for one path can be under way together and all fail. The test lets only
        // the first of them write the warning.
        if (!missingOriginals_.contains(path)) {
            missingOriginals_.insert(path);
            qCWarning(lcPhotos) << "Native display rendition failed, using stored preview" << path << error;
        }
        return fromPreview();
    });
}

QFuture<std::optional<ImageSource>> ImagePipeline::displayFromSource(const PhotoRef& photo, TypedBytes source, int maxSide)
{
    auto scale = [source = std::move(source), maxSide] { return scaleDownInProcess(source.bytes, source.type, maxSide); };
    return QtConcurrent::run(&decoding_, std::move(scale))
        .then(this, [this, photo](const ScaledDownCopy& copy) -> std::optional<ImageSource> {
            // Announced before the outcome is looked at, so a picture that needs no smaller copy
            // is reported too.
            if (copy.endedEarly)
                Q_EMIT photoFoundDamaged(QString::fromStdString(photo->id));
            switch (copy.outcome) {
            case ScaledDownCopy::Outcome::FitsAlready:
                // The picture is no longer than maxSide, so nothing was encoded and the photo's
                // present image serves.
                return shown(photo->url);
            case ScaledDownCopy::Outcome::Made:
                return memorySource(copy.bytes);
            // Both failures leave the switch for the fallback below. There is no default label, so
            // a compiler can warn when a new outcome is added but not handled.
            case ScaledDownCopy::Outcome::NotEncoded:
            case ScaledDownCopy::Outcome::Undecodable:
                break;
            }
            return thumbnailOrImage(*photo);
        });
}

} // namespace quillory
