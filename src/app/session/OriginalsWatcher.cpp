/*
 * Two timers drive the watch: a single-shot one gathers bursts of spread changes into one refresh
 * of the watched paths, and a repeating one asks the host about those paths. Each check remembers
 * the generation it was sent under, and its answer is dropped once the set of paths has changed.
 * Answers that still apply are compared with the signatures stored per path, and a difference
 * starts a reload of the photo last seen with that path.
 */
#include "session/OriginalsWatcher.h"

#include "session/HostCalls.h"
#include "session/DesignerSession.h"
#include "session/PhotoLog.h"
#include "session/PhotoOriginals.h"
#include "bus/CommandBus.h"

#include <QPointer>

namespace quillory {

namespace {

// Distinct paths of the photos on covers and in frames; the last photo seen keeps a path.
QHash<QString, PhotoRef> placedPhotosByPath(const SpreadList& spreads)
{
    QHash<QString, PhotoRef> photos;
    const auto add = [&photos](const PhotoRef& photo) {
        if (photo && photo->path && !photo->path->empty())
            photos.insert(QString::fromStdString(*photo->path), photo);
    };
    for (const SpreadRef& spread : spreads) {
        add(spread->cover.backImage);
        add(spread->cover.frontImage);
        add(spread->cover.logo);
        for (const SlotList* page : {&spread->left, &spread->right})
            for (const SlotRef& frame : *page)
                add(frame->image);
    }
    return photos;
}

// Gives a JSON number as text for comparing: integers exactly, other numbers with 17 significant
// digits, enough to tell any two doubles apart. Anything else gives an empty text, so an entry
// with modified_ms 5000 and no size has the signature ":5000".
QString numberText(const Json& value)
{
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    if (value.is_number())
        return QString::number(value.get<double>(), 'g', 17);
    return {};
}

} // namespace

OriginalsWatcher::OriginalsWatcher(DesignerSession& session, PhotoOriginals& originals, CommandBus& bus, int intervalMs,
                                   QObject* parent)
    : QObject(parent)
    , session_(session)
    , originals_(originals)
    , bus_(bus)
{
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &OriginalsWatcher::check);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &OriginalsWatcher::followSpreads);
    // Each change restarts the timer, so the refresh waits until the changes have paused for the
    // whole interval.
    connect(&session, &DesignerSession::spreadsChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&session, &DesignerSession::albumOpenChanged, this, &OriginalsWatcher::followSpreads);
    // An album may already be open, and its photos would otherwise go unwatched until the next
    // signal.
    followSpreads();
}

OriginalsWatcher::~OriginalsWatcher() = default;

void OriginalsWatcher::followSpreads()
{
    // This refresh already covers any burst still waiting when the call comes from an album
    // opening or closing.
    settle_.stop();
    QHash<QString, PhotoRef> photos = session_.hasAlbum() ? placedPhotosByPath(session_.spreads()) : QHash<QString, PhotoRef>();
    // Hash keys are unique, so equal sizes with every new path already known mean the two sets are
    // the same.
    const bool samePaths =
        photos.size() == photos_.size()
        && std::all_of(photos.keyBegin(), photos.keyEnd(), [this](const QString& path) { return photos_.contains(path); });
    // Replaced even when the paths are the same, so a later reload starts from the newest photo
    // object.
    photos_ = std::move(photos);
    // Edits that keep the same files (most of them) leave the running check alone.
    if (samePaths && (timer_.isActive() || photos_.isEmpty()))
        return;
    // Raised even when nothing is left to watch, so an answer still on its way for the old paths
    // is ignored.
    ++generation_;
    timer_.stop();
    if (photos_.isEmpty())
        return;
    timer_.start();
    check();
}

void OriginalsWatcher::check()
{
    std::vector<std::string> paths;
    for (auto it = photos_.cbegin(); it != photos_.cend(); ++it)
        paths.push_back(it.key().toStdString());
    const int generation = generation_;
    QPointer<OriginalsWatcher> self(this);
    HostCalls(bus_).fileVersions(paths).then(this, [self, generation](const BusResult& answer) {
        if (!self || generation != self->generation_)
            return;
        if (answer.isError()) {
            qCWarning(lcPhotos) << "Source image check failed" << answer.error;
            return;
        }
        self->compare(answer.json);
    });
}

void OriginalsWatcher::compare(const Json& versions)
{
    if (!versions.is_array()) {
        qCWarning(lcPhotos) << "Source image check failed"
                            << "unexpected answer";
        return;
    }
    for (const Json& version : versions) {
        if (!version.is_object() || !version.contains("path") || !version["path"].is_string())
            continue;
        const QString path = QString::fromStdString(version["path"].get<std::string>());
        const QString signature =
            numberText(version.value("size", Json())) + QLatin1Char(':') + numberText(version.value("modified_ms", Json()));
        const auto earlier = signatures_.constFind(path);
        // A path without a stored signature is not a change; its first answer only sets the mark
        // for later ones.
        const bool changed = earlier != signatures_.cend() && *earlier != signature;
        // Stored before any reload starts, so the next check compares with the new file and does
        // not report the same change again.
        signatures_.insert(path, signature);
        const PhotoRef photo = photos_.value(path);
        if (!changed || !photo || reloading_.contains(path))
            continue;
        reloading_.insert(path);
        QPointer<OriginalsWatcher> self(this);
        const auto unmark = [self, path] {
            if (self)
                self->reloading_.remove(path);
        };
        originals_.reloadFromOriginal(photo, true).then(this, unmark).onCanceled(this, unmark);
    }
}

} // namespace quillory
