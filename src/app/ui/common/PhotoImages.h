#pragma once
// Decoded pictures of pool photos for the screens: the thumbnail and the display copy of each
// photo, decoded off the GUI thread and kept in a cache bounded by memory, by photo id.
// Screens ask for the best picture they want and repaint when `imageReady` says a better one
// has arrived. Lives on the GUI thread.

#include "document/Album.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

namespace quillory {

class DisplayLoader;

class PhotoImages : public QObject {
    Q_OBJECT
public:
    enum class Quality { Thumbnail, Display };
    // Decoded pictures are dropped, least recently used first, past this many bytes.
    static constexpr qint64 kDefaultBudgetBytes = qint64(512) << 20;

    // `loader` makes display copies on request; without one only the photo's own copies are
    // decoded (its display bytes, else its thumbnail).
    explicit PhotoImages(DisplayLoader* loader = nullptr, qint64 budgetBytes = kDefaultBudgetBytes, QObject* parent = nullptr);
    ~PhotoImages() override;

    // The best picture decoded now for `photo`: the `wanted` quality when decoded, else the other
    // one, else a null image. What is missing is queued (decoding, and
    // for a display copy the display loader); `imageReady` follows when it arrives.
    QImage best(const PhotoRef& photo, Quality wanted);
    // What best() would answer now, without queuing anything.
    QImage peek(const std::string& photoId, Quality wanted) const;
    // The picture of exactly this quality decoded now, else a null image.
    QImage decoded(const std::string& photoId, Quality quality) const;
    // Drops the photo's pictures. Pictures dropped to stay within the budget are decoded again
    // when next asked for.
    void forget(const std::string& photoId);
    // The photo's pictures are stale (its original was reloaded or relinked): they are still
    // shown until the new copy arrives, which then takes their place at once.
    void refresh(const std::string& photoId);
    // Decodes waiting to start or running.
    int pendingDecodes() const;
    // Bytes of decoded pictures held now, and the budget they are kept within.
    qint64 heldBytes() const;
    qint64 budgetBytes() const;

Q_SIGNALS:
    // A better picture of this photo is ready.
    void imageReady(const QString& photoId);

private:
    void pump();
    void finish(const std::string& id, Quality quality, int generation, QImage image);
    void loaderReady(const QString& photoId);
    void loaderFailed(const QString& photoId);
    // Drops least recently used pictures past the budget, never those of `keep`.
    void trim(const std::string& keep);

    struct State;
    std::unique_ptr<State> state_;
};

} // namespace quillory
