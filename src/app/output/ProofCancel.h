#pragma once
// The cancel handle of one proof upload: "Cancel Upload" sets it from the GUI thread; the
// upload checks it between steps, and the requests in flight on the upload's thread are
// aborted when it fires.

#include <QObject>

#include <atomic>

namespace quillory {

class ProofCancel : public QObject {
    Q_OBJECT
public:
    // May be called from any thread, any number of times.
    void cancel()
    {
        if (!cancelled_.exchange(true))
            Q_EMIT cancelled();
    }
    bool isCancelled() const { return cancelled_.load(); }

Q_SIGNALS:
    void cancelled();

private:
    std::atomic<bool> cancelled_{false};
};

} // namespace quillory
