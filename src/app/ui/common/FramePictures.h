#pragma once
// The pictures of the frames on screen, each prepared for its on-screen placement the way an
// output run prepares pictures (reduced to the drawn size with the Lanczos-3 filter, then
// mirrored), off the GUI thread. One picture is kept per frame and photo: a repaint at the
// same size (a pan of the photo, a selection change, a window uncovered) draws it as it is.

#include "output/PhotoPainter.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

namespace quillory {

class FramePictures : public QObject {
    Q_OBJECT
public:
    struct Picture {
        QImage image;
        bool mirrorX = false; // the mirroring already in `image`
        bool mirrorY = false;
        bool exact = false; // prepared for this very placement and source
    };

    explicit FramePictures(QObject* parent = nullptr);
    ~FramePictures() override;

    // The picture for frame `key` showing `source` at `placement`. When none was prepared
    // for them yet, preparing starts (`prepared` follows) and the answer is the frame's
    // earlier picture, or else `source` itself, for drawing scaled in the meantime. With
    // `prepare` false nothing starts: a frame being resized draws its picture scaled until
    // the gesture ends.
    Picture find(const QString& key, const QImage& source, const PhotoPlacement& placement, bool prepare = true);
    // Drops the pictures of frames whose keys are not in `keys`.
    void keepOnly(const QSet<QString>& keys);
    int pending() const { return running_; }

    static QString keyOf(const std::string& frameId, const std::string& photoId);

    // Draws a picture `find` answered for `placement` into `clip`, for the canvas rows
    // [top, bottom): an exact one by the routine that prints photos, any other scaled and
    // mirrored into place until the prepared one arrives.
    static void draw(QPainter& painter, const Picture& picture, const PhotoPlacement& placement, const QPainterPath& clip,
                     double top, double bottom);

Q_SIGNALS:
    void prepared(const QString& key);

private:
    // What a prepared picture is made from and for: the source image, the drawn size and the
    // mirroring.
    struct Preparation {
        qint64 source = 0;
        QSize size;
        bool mirrorX = false;
        bool mirrorY = false;
        bool operator==(const Preparation&) const = default;
    };
    struct Entry {
        Preparation wanted;
        QImage wantedSource;
        Preparation held;
        QImage picture;
        bool running = false;
    };

    void start(const QString& key, Entry& entry, const PhotoPlacement& placement);

    QHash<QString, Entry> entries_;
    QThreadPool pool_;
    int running_ = 0;
};

} // namespace quillory
