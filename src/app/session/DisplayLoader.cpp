/*
 * Runs a job per photo entry to obtain its display image, limiting priority and background work
 * separately. A request creates or promotes an entry and calls pump, which starts queued entries
 * while their kind has a free worker; the job then ends in finish or fail, which frees the worker
 * and pumps again. The entries map decides which entry counts for an id, so a late result for a
 * forgotten or replaced one only frees its worker.
 */
#include "session/DisplayLoader.h"

#include <QPointer>
#include <QThread>

#include <algorithm>

namespace quillory {

int DisplayLoader::backgroundWorkersFor(int processorCount)
{
    // A count of zero or less is taken as 4 and gives 2 workers; 3 processors give 1.
    return (processorCount > 0 ? processorCount : 4) >= 4 ? 2 : 1;
}

DisplayLoader::DisplayLoader(Job job, int backgroundWorkers, QObject* parent)
    : QObject(parent)
    , job_(std::move(job))
    , backgroundWorkers_(backgroundWorkers > 0 ? backgroundWorkers : backgroundWorkersFor(QThread::idealThreadCount()))
{
}

DisplayLoader::~DisplayLoader() = default;

void DisplayLoader::requestDisplay(const PhotoRef& photo, Listener listener, bool priority)
{
    if (!photo)
        return;
    const auto found = entries_.find(photo->id);
    if (found != entries_.end()) {
        const EntryRef& entry = found->second;
        if (entry->state == State::Ready)
            return;
        if (listener)
            entry->listeners.push_back(std::move(listener));
        if (priority && entry->state == State::Queued && !entry->priority) {
            // The entry leaves the background queue first, so that it waits in one queue only. A
            // running entry is not moved, since its worker is counted under the kind it started
            // with.
            std::erase(queues_[Background], entry);
            entry->priority = true;
            queues_[Priority].push_back(entry);
        }
        pump();
        return;
    }
    auto entry = std::make_shared<Entry>();
    entry->photo = photo;
    entry->priority = priority;
    if (listener)
        entry->listeners.push_back(std::move(listener));
    entries_[photo->id] = entry;
    queues_[priority ? Priority : Background].push_back(entry);
    pump();
}

std::optional<ImageSource> DisplayLoader::readyDisplayUrl(const std::string& photoId) const
{
    const auto found = entries_.find(photoId);
    // A ready entry can still lack an image, when the job gave none and the photo has neither a
    // thumbnail nor a URL.
    if (found == entries_.end() || found->second->state != State::Ready || !found->second->image)
        return std::nullopt;
    return found->second->image;
}

void DisplayLoader::forgetDisplay(const std::string& photoId)
{
    const auto found = entries_.find(photoId);
    if (found == entries_.end())
        return;
    // Holds the entry beyond the erase, as the queues are searched for it next. If its job is
    // running, the worker stays counted until that job ends.
    const EntryRef entry = found->second;
    entries_.erase(found);
    std::erase(queues_[Priority], entry);
    std::erase(queues_[Background], entry);
}

bool DisplayLoader::isCurrent(const EntryRef& entry) const
{
    const auto found = entries_.find(entry->photo->id);
    return found != entries_.end() && found->second == entry;
}

void DisplayLoader::pump()
{
    // A job that answers at once finishes inside start(); its pump is folded into this one.
    if (pumping_)
        return;
    pumping_ = true;
    const int limits[2] = {kPriorityWorkers, backgroundWorkers_};
    bool started = true;
    // Another round follows any start, because a job that finished at once may have freed a
    // worker, or its listener may have queued a priority photo after that queue was passed.
    while (started) {
        started = false;
        for (Kind kind : {Priority, Background}) {
            std::deque<EntryRef>& queue = queues_[kind];
            while (running_[kind] < limits[kind] && !queue.empty()) {
                const EntryRef entry = queue.front();
                queue.pop_front();
                if (!isCurrent(entry) || entry->state != State::Queued)
                    continue;
                start(entry, kind);
                started = true;
            }
        }
    }
    pumping_ = false;
}

void DisplayLoader::start(const EntryRef& entry, Kind kind)
{
    entry->state = State::Running;
    // Counted before the job is called, so that fail can subtract it again even when the job
    // throws straight away.
    ++running_[kind];
    QFuture<std::optional<ImageSource>> result;
    try {
        result = job_(entry->photo);
    } catch (...) {
        fail(entry, kind);
        return;
    }
    QPointer<DisplayLoader> self(this);
    result
        .then(this,
              [self, entry, kind](const std::optional<ImageSource>& image) {
                  if (self)
                      self->finish(entry, kind, image);
              })
        .onFailed(this, [self, entry, kind] {
            if (self)
                self->fail(entry, kind);
        });
}

void DisplayLoader::finish(const EntryRef& entry, Kind kind, const std::optional<ImageSource>& image)
{
    --running_[kind];
    if (isCurrent(entry)) {
        entry->state = State::Ready;
        const PoolPhoto& photo = *entry->photo;
        if (image && !image->empty())
            entry->image = image;
        else if (!photo.thumbUrl.empty())
            entry->image = photo.thumbUrl;
        else if (!photo.url.empty())
            entry->image = photo.url;
        // The listeners are moved out before the calls, because one of them may call back into the
        // loader and change this entry.
        std::vector<Listener> listeners = std::move(entry->listeners);
        entry->listeners.clear();
        for (const Listener& listener : listeners)
            listener();
        Q_EMIT displayReady(QString::fromStdString(photo.id));
    }
    pump();
}

void DisplayLoader::fail(const EntryRef& entry, Kind kind)
{
    --running_[kind];
    if (isCurrent(entry)) {
        // The caller still holds the entry, so its photo can be read after the map drops it.
        // Waiting listeners are not called.
        entries_.erase(entry->photo->id);
        Q_EMIT displayFailed(QString::fromStdString(entry->photo->id));
    }
    pump();
}

} // namespace quillory
