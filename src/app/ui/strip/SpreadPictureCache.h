#pragma once
// The strip's pictures of spreads and of the cover, drawn by the renderer at thumbnail size
// off the GUI thread and kept per spread record and height. A spread is drawn again only when
// its record changed (a new pointer), when a better picture of one of its photos arrived, or
// when the album's size, corner radius or the theme changed.

#include "document/Album.h"
#include "session/ThemeName.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QThreadPool>

#include <memory>
#include <unordered_map>

namespace quillory {

class PhotoImages;

class SpreadPictureCache : public QObject {
    Q_OBJECT
public:
    explicit SpreadPictureCache(PhotoImages& images, QObject* parent = nullptr);
    ~SpreadPictureCache() override;

    // What pictures are drawn against; a change that alters drawing drops every picture.
    void setAlbum(const AlbumSettings& settings);
    void setTheme(ThemeName theme);
    // Pictures `height` pixels high; other heights are dropped.
    void setHeight(int height);
    int height() const { return height_; }

    // The picture drawn for `spread` now: the current one, else the one of an earlier state
    // of the same item while its new one is drawn, else null. Asks for a drawing when the
    // current one is missing.
    QImage picture(const SpreadRef& spread);
    // Forgets the pictures of spreads no longer in `spreads`.
    void keepOnly(const SpreadList& spreads);
    // Drawings waiting or running.
    int pendingRenders() const { return pending_; }

Q_SIGNALS:
    // The picture of this spread record changed.
    void pictureChanged(const quillory::Spread* spread);

private:
    struct Entry;
    void render(Entry& entry);
    void finished(const Spread* key, int generation, QImage picture);
    void photoReady(const QString& photoId);
    void invalidateAll();

    PhotoImages& images_;
    std::optional<AlbumSettings> settings_;
    ThemeName theme_ = ThemeName::Light;
    int height_ = 0;
    int epoch_ = 0; // bumped when every picture is dropped
    int pending_ = 0;
    std::unordered_map<const Spread*, std::unique_ptr<Entry>> entries_;
    QThreadPool pool_;
};

} // namespace quillory
