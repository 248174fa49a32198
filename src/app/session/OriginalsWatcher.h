#pragma once
// Watches the original files of the photos placed in the album and builds a photo again,
// silently, when its file changes on disk (retouched in another program). Every few seconds
// the host is asked for the files' sizes and modification times; a path's first answer is only
// remembered, so a file changed while it was not watched is left alone. At most one reload per
// path runs at a time; a check that fails is logged and the next one runs as usual. What it
// remembers lasts for the session, across albums. Lives on the GUI thread.

#include "document/Album.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

namespace quillory {

class CommandBus;
class DesignerSession;
class PhotoOriginals;

class OriginalsWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int kCheckIntervalMs = 3000;
    // Spread edits come in bursts (every pointer move of a drag); the placed photos are
    // collected again once a burst has paused this long.
    static constexpr int kSettleMs = 250;

    OriginalsWatcher(DesignerSession& session, PhotoOriginals& originals, CommandBus& bus, int intervalMs = kCheckIntervalMs,
                     QObject* parent = nullptr);
    ~OriginalsWatcher() override;

    // The paths being watched now.
    QStringList watchedPaths() const { return photos_.keys(); }
    bool isWatching() const { return timer_.isActive(); }

private:
    // The spreads changed: the placed photos are collected again; a different set of paths is
    // checked at once and then on the interval, answers to earlier checks being dropped.
    void followSpreads();
    void check();
    void compare(const Json& versions);

    DesignerSession& session_;
    PhotoOriginals& originals_;
    CommandBus& bus_;
    QTimer timer_;
    QTimer settle_;
    QHash<QString, PhotoRef> photos_;    // each watched path with the last placed photo showing it
    QHash<QString, QString> signatures_; // "{size}:{modified_ms}" last seen per path
    QSet<QString> reloading_;
    int generation_ = 0;
};

} // namespace quillory
