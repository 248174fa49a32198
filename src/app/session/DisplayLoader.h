#pragma once
// The queue of display-copy requests for photos shown on screen. Each photo id has at most one
// entry; an entry is queued, running or ready, and stays ready until forgotten. Requests wait
// in two first-in first-out queues: priority (the editor's photos; one job at a time) and
// background (everything else; two jobs at a time on machines with four or more processors,
// else one). A failed job removes its entry, so a later request starts again; a result for an
// entry that was forgotten meanwhile is dropped. Views show the ready image, else the
// thumbnail, else the photo's image. Lives on the GUI thread.

#include "document/Album.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillory {

class DisplayLoader : public QObject {
    Q_OBJECT
public:
    // Makes what a photo is shown from at display size; none when it has nothing better.
    using Job = std::function<QFuture<std::optional<ImageSource>>(const PhotoRef&)>;
    using Listener = std::function<void()>;
    static constexpr int kPriorityWorkers = 1;

    // Background workers for a processor count (4 when unknown): 2 from 4 processors, else 1.
    static int backgroundWorkersFor(int processorCount);

    // `backgroundWorkers` 0 means the count for this machine.
    explicit DisplayLoader(Job job, int backgroundWorkers = 0, QObject* parent = nullptr);
    ~DisplayLoader() override;

    // Queues the photo unless it has an entry. A ready entry is left alone and the listener is
    // not called; otherwise the listener is called once when the entry becomes ready. Asking
    // with priority for an entry waiting in the background queue moves it to the priority queue.
    void requestDisplay(const PhotoRef& photo, Listener listener = {}, bool priority = false);
    // The ready image of the photo with this id, if any.
    std::optional<ImageSource> readyDisplayUrl(const std::string& photoId) const;
    // Drops the id's entry (replaced or relinked photos); a job still running for it is ignored.
    void forgetDisplay(const std::string& photoId);

    int backgroundWorkers() const { return backgroundWorkers_; }
    int runningPriorityJobs() const { return running_[Priority]; }
    int runningBackgroundJobs() const { return running_[Background]; }

Q_SIGNALS:
    void displayReady(const QString& photoId);
    // The job for this photo failed; its entry is gone and a later request starts again.
    void displayFailed(const QString& photoId);

private:
    enum Kind { Priority = 0, Background = 1 };
    enum class State { Queued, Running, Ready };
    struct Entry {
        PhotoRef photo;
        State state = State::Queued;
        std::optional<ImageSource> image;
        std::vector<Listener> listeners;
        bool priority = false;
    };
    using EntryRef = std::shared_ptr<Entry>;

    void pump();
    bool isCurrent(const EntryRef& entry) const;
    void start(const EntryRef& entry, Kind kind);
    void finish(const EntryRef& entry, Kind kind, const std::optional<ImageSource>& image);
    void fail(const EntryRef& entry, Kind kind);

    Job job_;
    int backgroundWorkers_ = 1;
    std::map<std::string, EntryRef> entries_;
    std::deque<EntryRef> queues_[2];
    int running_[2] = {0, 0};
    bool pumping_ = false;
};

} // namespace quillory
