#include "ui/common/PhotoImages.h"

#include "session/DisplayLoader.h"

#include <QBuffer>
#include <QImageReader>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>

#include <list>
#include <unordered_map>
#include <vector>

namespace quillory {
namespace {

// Display copies larger than this on their long side are decoded reduced: no screen shows more.
constexpr int kLargestDecodedSide = 2560;
constexpr int kDecodeThreads = 2;

QImage decodeSource(const ImageSource& source)
{
    QImageReader reader;
    QBuffer buffer;
    if (source.bytes && !source.bytes->empty()) {
        buffer.setData(reinterpret_cast<const char*>(source.bytes->data()), qsizetype(source.bytes->size()));
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
    } else if (!source.path.empty()) {
        reader.setFileName(QString::fromStdString(source.path));
    } else {
        return {};
    }
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > kLargestDecodedSide)
        reader.setScaledSize(size.scaled(kLargestDecodedSide, kLargestDecodedSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // The screens draw premultiplied pictures fastest.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

// The picture to show for `wanted` out of what is decoded: the wanted quality, else the other
// one. A thumbnail view shows the display copy while its own thumbnail is still decoding: the
// display copy may arrive first, and no further signal follows the thumbnail.
QImage bestOf(const QImage (&pictures)[2], PhotoImages::Quality wanted)
{
    const QImage& first = pictures[int(wanted)];
    return !first.isNull() ? first : pictures[1 - int(wanted)];
}

qint64 costOf(const QImage& image)
{
    return image.isNull() ? 0 : image.sizeInBytes();
}

} // namespace

struct PhotoImages::State {
    struct Entry {
        QImage picture[2];
        // While refreshing: the new pictures arrive here and replace `picture` together, once
        // the best of them that was shown before is in.
        bool refreshing = false;
        QImage fresh[2];
        // A decode waiting or running, or for the display copy a request at the display loader.
        bool queued[2] = {false, false};
        bool awaitingLoader = false;
        std::list<std::string>::iterator use;

        bool busy() const { return queued[0] || queued[1]; }
    };
    struct Job {
        std::string id;
        Quality quality;
        ImageSource source;
    };

    DisplayLoader* loader = nullptr;
    qint64 budget = 0;
    qint64 held = 0;
    std::unordered_map<std::string, Entry> entries;
    std::list<std::string> recency; // most recently used first
    std::vector<Job> waiting;       // newest last: what was asked for last is on screen now
    int running = 0;
    QThreadPool pool;
    // Bumped by forget(): results of decodes started before it are dropped.
    std::unordered_map<std::string, int> generation;
};

PhotoImages::PhotoImages(DisplayLoader* loader, qint64 budgetBytes, QObject* parent)
    : QObject(parent)
    , state_(std::make_unique<State>())
{
    state_->loader = loader;
    state_->budget = budgetBytes;
    state_->pool.setMaxThreadCount(kDecodeThreads);
    if (loader) {
        connect(loader, &DisplayLoader::displayReady, this, &PhotoImages::loaderReady);
        connect(loader, &DisplayLoader::displayFailed, this, &PhotoImages::loaderFailed);
    }
}

PhotoImages::~PhotoImages()
{
    state_->waiting.clear();
    state_->pool.waitForDone();
}

QImage PhotoImages::peek(const std::string& photoId, Quality wanted) const
{
    const auto it = state_->entries.find(photoId);
    if (it == state_->entries.end())
        return {};
    return bestOf(it->second.picture, wanted);
}

QImage PhotoImages::decoded(const std::string& photoId, Quality quality) const
{
    const auto it = state_->entries.find(photoId);
    return it == state_->entries.end() ? QImage() : it->second.picture[int(quality)];
}

QImage PhotoImages::best(const PhotoRef& photo, Quality wanted)
{
    if (!photo)
        return {};
    State& s = *state_;
    auto [it, inserted] = s.entries.try_emplace(photo->id);
    State::Entry& e = it->second;
    if (inserted) {
        s.recency.push_front(photo->id);
        e.use = s.recency.begin();
    } else {
        s.recency.splice(s.recency.begin(), s.recency, e.use);
    }

    auto queue = [&](Quality q, ImageSource source) {
        e.queued[int(q)] = true;
        s.waiting.push_back({photo->id, q, std::move(source)});
    };

    QImage* current = e.refreshing ? e.fresh : e.picture;
    const int thumb = int(Quality::Thumbnail);
    if (current[thumb].isNull() && !e.queued[thumb]) {
        if (photo->thumbBlob && !photo->thumbBlob->empty())
            queue(Quality::Thumbnail, ImageSource{photo->thumbBlob, {}, 0});
        else if (!photo->thumbUrl.empty())
            queue(Quality::Thumbnail, photo->thumbUrl);
        else if (wanted == Quality::Thumbnail && !photo->url.empty())
            queue(Quality::Thumbnail, photo->url);
    }
    const int display = int(Quality::Display);
    if (wanted == Quality::Display && current[display].isNull() && !e.queued[display]) {
        if (s.loader) {
            if (const auto ready = s.loader->readyDisplayUrl(photo->id)) {
                queue(Quality::Display, *ready);
            } else {
                // The loader's displayReady or displayFailed follows, whoever asked it first.
                e.queued[display] = true;
                e.awaitingLoader = true;
                s.loader->requestDisplay(photo);
            }
        } else if (photo->displayBlob && !photo->displayBlob->empty()) {
            queue(Quality::Display, ImageSource{photo->displayBlob, {}, 0});
        } else if (!photo->url.empty()) {
            queue(Quality::Display, photo->url);
        }
    }
    // A decode that was done already may have finished on the spot and trimmed: look again.
    pump();
    const auto now = s.entries.find(photo->id);
    return now == s.entries.end() ? QImage() : bestOf(now->second.picture, wanted);
}

void PhotoImages::refresh(const std::string& photoId)
{
    State& s = *state_;
    ++s.generation[photoId];
    std::erase_if(s.waiting, [&](const State::Job& j) { return j.id == photoId; });
    if (s.loader)
        s.loader->forgetDisplay(photoId);
    const auto it = s.entries.find(photoId);
    if (it == s.entries.end())
        return;
    State::Entry& e = it->second;
    s.held -= costOf(e.fresh[0]) + costOf(e.fresh[1]);
    e.fresh[0] = e.fresh[1] = QImage();
    e.queued[0] = e.queued[1] = false;
    e.awaitingLoader = false;
    e.refreshing = !e.picture[0].isNull() || !e.picture[1].isNull();
}

void PhotoImages::forget(const std::string& photoId)
{
    State& s = *state_;
    ++s.generation[photoId];
    const auto it = s.entries.find(photoId);
    if (it == s.entries.end())
        return;
    s.held -=
        costOf(it->second.picture[0]) + costOf(it->second.picture[1]) + costOf(it->second.fresh[0]) + costOf(it->second.fresh[1]);
    s.recency.erase(it->second.use);
    s.entries.erase(it);
    std::erase_if(s.waiting, [&](const State::Job& j) { return j.id == photoId; });
    if (s.loader)
        s.loader->forgetDisplay(photoId);
}

void PhotoImages::loaderReady(const QString& photoId)
{
    State& s = *state_;
    const std::string id = photoId.toStdString();
    const auto it = s.entries.find(id);
    if (it == s.entries.end() || !it->second.awaitingLoader)
        return;
    State::Entry& e = it->second;
    e.awaitingLoader = false;
    const auto ready = s.loader->readyDisplayUrl(id);
    if (!ready) {
        e.queued[int(Quality::Display)] = false;
        return;
    }
    s.waiting.push_back({id, Quality::Display, *ready});
    pump();
}

void PhotoImages::loaderFailed(const QString& photoId)
{
    // The thumbnail stays; the display copy is asked for again when next painted.
    const auto it = state_->entries.find(photoId.toStdString());
    if (it == state_->entries.end() || !it->second.awaitingLoader)
        return;
    it->second.awaitingLoader = false;
    it->second.queued[int(Quality::Display)] = false;
}

int PhotoImages::pendingDecodes() const
{
    return int(state_->waiting.size()) + state_->running;
}

qint64 PhotoImages::heldBytes() const
{
    return state_->held;
}

qint64 PhotoImages::budgetBytes() const
{
    return state_->budget;
}

void PhotoImages::pump()
{
    State& s = *state_;
    while (s.running < kDecodeThreads && !s.waiting.empty()) {
        State::Job job = std::move(s.waiting.back());
        s.waiting.pop_back();
        ++s.running;
        const int generation = s.generation[job.id];
        QPointer<PhotoImages> self(this);
        QtConcurrent::run(&s.pool, [source = job.source] {
            return decodeSource(source);
        }).then(this, [self, job, generation](QImage image) {
            if (self)
                self->finish(job.id, job.quality, generation, std::move(image));
        });
    }
}

void PhotoImages::finish(const std::string& id, Quality quality, int generation, QImage image)
{
    State& s = *state_;
    --s.running;
    const auto it = s.entries.find(id);
    if (it != s.entries.end() && s.generation[id] == generation) {
        State::Entry& e = it->second;
        e.queued[int(quality)] = false;
        if (!image.isNull()) {
            QImage* target = e.refreshing ? e.fresh : e.picture;
            s.held += costOf(image) - costOf(target[int(quality)]);
            target[int(quality)] = std::move(image);
            // A refreshed photo switches once: when its new display copy is in, or its new
            // thumbnail when no display copy was shown or none is on its way.
            const bool switchNow =
                e.refreshing
                && (quality == Quality::Display || e.picture[int(Quality::Display)].isNull() || !e.queued[int(Quality::Display)]);
            if (switchNow) {
                for (int q : {0, 1}) {
                    s.held -= costOf(e.picture[q]);
                    e.picture[q] = std::move(e.fresh[q]);
                    e.fresh[q] = QImage();
                }
                e.refreshing = false;
            }
            // A thumbnail arriving under a display copy changes nothing on screen.
            const bool better =
                !e.refreshing && (quality == Quality::Display || e.picture[int(Quality::Display)].isNull() || switchNow);
            trim(id);
            if (better)
                Q_EMIT imageReady(QString::fromStdString(id));
        }
    }
    pump();
}

void PhotoImages::trim(const std::string& keep)
{
    State& s = *state_;
    // Least recently used first. A photo with a decode on its way keeps its entry (without
    // pictures) so that the result lands and its views hear of it.
    auto victim = s.recency.end();
    while (s.held > s.budget && victim != s.recency.begin()) {
        --victim;
        if (*victim == keep)
            continue;
        const auto it = s.entries.find(*victim);
        State::Entry& e = it->second;
        s.held -= costOf(e.picture[0]) + costOf(e.picture[1]) + costOf(e.fresh[0]) + costOf(e.fresh[1]);
        if (e.busy()) {
            e.picture[0] = e.picture[1] = e.fresh[0] = e.fresh[1] = QImage();
            continue;
        }
        s.entries.erase(it);
        victim = s.recency.erase(victim);
    }
}

} // namespace quillory
