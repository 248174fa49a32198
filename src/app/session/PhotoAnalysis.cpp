/*
 * Photos are decoded small on worker threads, then measured for their aspect and for plain bars
 * around a square. A single analysis picks the image source, reuses a cached future for the same
 * photo object and source, and otherwise lets a decode and a timer race to settle the answer. A
 * batch runs several chains of such analyses, each taking the next photo when its last one ends,
 * and stores results by index to keep the order. The cache and the counters have no locks, so
 * calls must come from the analyser's own thread; the workers get copies of the decoder and the
 * source.
 */
#include "session/PhotoAnalysis.h"

#include "files/MappedFile.h"
#include "gui/QtImages.h"
#include "imaging/ExifOrientation.h"
#include "photos/SmartSquare.h"

#include <QPointer>
#include <QPromise>
#include <QTimer>
#include <QtConcurrent>

#include <cmath>
#include <limits>

namespace quillory {

namespace {

// Not a finite number, so analysedCopy leaves the stored aspect in place.
constexpr double kNotMeasured = std::numeric_limits<double>::quiet_NaN();

QSize transposedIf(bool transpose, QSize size)
{
    return transpose ? size.transposed() : size;
}

} // namespace

AnalysisImage decodeForAnalysis(const ImageSource& source)
{
    // The host's decoder: scaled JPEG decoding, every photo format, and its pixel cap (larger
    // pictures fail and keep their stored aspect).
    AnalysisImage result;
    // Declared for the whole function so that the mapping stays open while its bytes are decoded
    // and searched for the orientation.
    MappedFile file;
    QByteArray bytes;
    if (source.bytes) {
        // The bytes are shared and immutable; read them in place.
        bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(source.bytes->data()),
                                        static_cast<qsizetype>(source.bytes->size()));
    } else if (!source.path.empty()) {
        QString error;
        file = MappedFile::open(QString::fromStdString(source.path), &error);
        // A result without pixels is how failure is reported, here and at the other early returns.
        if (!error.isEmpty())
            return result;
        bytes = file.bytes();
    } else {
        return result;
    }

    // The longest side analysed, as analysisSize gives it for any large picture.
    const int longSide = analysisSize(1e9, 1e9).width;
    const imaging::DecodedImage decoded = imaging::decodeImage(bytes, quint32(longSide));
    if (decoded.image.isNull())
        return result;
    // Orientations 5 to 8 include a quarter turn, which swaps width and height: a 6000 by 4000
    // source with orientation 6 has a natural size of 4000 by 6000.
    const int orientation = imaging::readExifOrientation(bytes);
    const bool turned = orientation >= 5 && orientation <= 8;
    // The natural size is upright; the pixels are scaled before they are turned.
    result.naturalSize = transposedIf(turned, decoded.sourceSize);
    const PixelSize target = analysisSize(result.naturalSize.width(), result.naturalSize.height());
    QImage image = decoded.image;
    // The target size is upright but the pixels are not yet turned, so it is swapped back. An
    // upright target of 128 by 192 means scaling to 192 by 128 first and turning afterwards.
    const QSize scaled = transposedIf(turned, QSize(target.width, target.height));
    // The decoder's size can differ from the target; the target already carries the proportions,
    // so the aspect is not enforced again.
    if (image.size() != scaled)
        image = image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.pixels = imaging::applyExifOrientation(image.convertToFormat(QImage::Format_RGBA8888), orientation);
    // The natural size is already filled in here, so a fresh empty result is returned in place of
    // a half-filled one.
    if (result.pixels.isNull())
        return AnalysisImage{};
    return result;
}

ImageSource analysisSource(const PoolPhoto& photo, const std::optional<ImageSource>& readyDisplay)
{
    if (readyDisplay && !readyDisplay->empty())
        return *readyDisplay;
    if (!photo.thumbUrl.empty())
        return photo.thumbUrl;
    return photo.url;
}

AnalysisFinding measureAnalysisImage(const AnalysisImage& image)
{
    // The height test also keeps the division below from dividing by zero.
    if (image.pixels.isNull() || image.naturalSize.height() <= 0)
        return {kNotMeasured, false};
    const QImage& pixels = image.pixels;
    AnalysisFinding finding;
    // The cast makes this a floating-point division: 6000 by 4000 gives 1.5, where whole numbers
    // would give 1.
    finding.aspect = static_cast<double>(image.naturalSize.width()) / image.naturalSize.height();
    // RGBA rows are whole multiples of four bytes, so the pixels lie end to end.
    finding.smartSquare =
        pixels.format() == QImage::Format_RGBA8888 && isSmartSquare(pixels.constBits(), pixels.width(), pixels.height());
    return finding;
}

PhotoRef analysedCopy(const PoolPhoto& photo, const AnalysisFinding& finding)
{
    auto copy = std::make_shared<PoolPhoto>(photo);
    if (std::isfinite(finding.aspect) && finding.aspect > 0)
        copy->aspectRatio = finding.aspect;
    copy->smartSquare = finding.smartSquare;
    return copy;
}

// ---- The analyser ---------------------------------------------------------------------------

PhotoAnalyser::PhotoAnalyser(QObject* parent)
    : QObject(parent)
    , decoder_(decodeForAnalysis)
{
    pool_.setMaxThreadCount(kWorkers);
}

PhotoAnalyser::~PhotoAnalyser() = default;

QFuture<PhotoRef> PhotoAnalyser::analysePhoto(const PhotoRef& photo)
{
    if (!photo)
        return QtFuture::makeReadyFuture(PhotoRef());
    const ImageSource source = analysisSource(*photo, displayLookup_ ? displayLookup_(*photo) : std::nullopt);
    // Bytes are compared by address, not content, so a new buffer, another path or a new version
    // each lead to a fresh analysis.
    const SourceKey key{source.bytes.get(), source.path, source.version};
    const auto found = cache_.find(photo.get());
    // The address alone is not enough, since a new photo may be created where a deleted one was;
    // the weak reference then fails to match. The stored future may still be running, so several
    // askers share one decode.
    if (found != cache_.end() && found->second.photo.lock() == photo && found->second.source == key)
        return found->second.result;

    // Entries hold their photos weakly and do not vanish with them, so stale ones are swept out
    // whenever a new analysis is about to be stored.
    dropExpiredEntries();
    QFuture<PhotoRef> result = startAnalysis(photo, source);
    cache_[photo.get()] = CacheEntry{photo, key, result};
    return result;
}

QFuture<PhotoRef> PhotoAnalyser::startAnalysis(const PhotoRef& photo, const ImageSource& source)
{
    // The first of the decoded answer and the time-out settles the result.
    struct Pending {
        QPromise<PhotoRef> promise;
        QPointer<QTimer> timer;
        bool settled = false;
    };
    auto pending = std::make_shared<Pending>();
    pending->promise.start();
    QFuture<PhotoRef> future = pending->promise.future();
    // Called on the analyser's thread by the timer and by the decode's answer, so a plain flag is
    // enough to let the first one win. The promise must be finished once only.
    const auto settle = [pending, photo](const AnalysisFinding& finding) {
        if (pending->settled)
            return;
        pending->settled = true;
        if (pending->timer)
            pending->timer->deleteLater();
        pending->promise.addResult(analysedCopy(*photo, finding));
        pending->promise.finish();
    };

    // There is nothing to decode, so the answer is ready before the function returns.
    if (source.empty()) {
        settle({kNotMeasured, false});
        return future;
    }

    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [settle] { settle({kNotMeasured, false}); });
    pending->timer = timer;
    // Started before the decode is queued, so time spent waiting for a free worker counts towards
    // the time-out.
    timer->start(timeoutMs_);

    // The job works on its own copies, so a decoder set later affects new analyses only. A decode
    // that outlasts the timer still runs to its end, and settle then ignores its finding.
    QtConcurrent::run(&pool_, [decoder = decoder_, source] {
        return measureAnalysisImage(decoder(source));
    }).then(this, [settle](const AnalysisFinding& finding) {
          settle(finding);
      }).onFailed(this, [settle] {
        // An exception in the decoder or the measuring gives the same answer as a picture that
        // cannot be measured.
        settle({kNotMeasured, false});
    });
    return future;
}

// The state shared by the chains of one batch: next counts the photos handed out, finished those
// answered. The promise waits for the second count, as the photo handed out last need not be the
// last to be answered.
struct PhotoAnalyser::BatchRun {
    std::vector<PhotoRef> photos;
    std::vector<PhotoRef> results;
    std::size_t next = 0;
    std::size_t finished = 0;
    QPromise<std::vector<PhotoRef>> promise;
};

QFuture<std::vector<PhotoRef>> PhotoAnalyser::analysePhotos(const std::vector<PhotoRef>& photos)
{
    auto run = std::make_shared<BatchRun>();
    run->photos = photos;
    run->results.resize(photos.size());
    run->promise.start();
    QFuture<std::vector<PhotoRef>> future = run->promise.future();
    // No chain would ever report back for an empty list, so the promise has to be finished here.
    if (photos.empty()) {
        run->promise.addResult(std::vector<PhotoRef>{});
        run->promise.finish();
        return future;
    }
    // Each worker takes the next photo when its previous one is done.
    for (int worker = 0; worker < kWorkers; ++worker)
        runNext(run);
    return future;
}

void PhotoAnalyser::runNext(const std::shared_ptr<BatchRun>& run)
{
    if (run->next >= run->photos.size())
        return;
    // Taken and advanced before the analysis starts, so no two chains get the same photo. With ten
    // photos the four chains begin with 0 to 3, and whichever ends first takes 4.
    const std::size_t index = run->next++;
    analysePhoto(run->photos[index]).then(this, [this, run, index](const PhotoRef& analysed) {
        run->results[index] = analysed;
        if (++run->finished == run->photos.size()) {
            run->promise.addResult(run->results);
            run->promise.finish();
            return;
        }
        runNext(run);
    });
}

void PhotoAnalyser::dropExpiredEntries()
{
    std::erase_if(cache_, [](const auto& entry) { return entry.second.photo.expired(); });
}

} // namespace quillory
