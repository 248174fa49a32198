#include "ui/common/FramePictures.h"

#include "output/PictureRows.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <QPointer>
#include <QtConcurrent>

namespace quillory {

namespace {

// One thread: preparing is quick, and the decoder of the photo pictures needs the other core.
constexpr int kPrepareThreads = 1;

} // namespace

FramePictures::FramePictures(QObject* parent)
    : QObject(parent)
{
    pool_.setMaxThreadCount(kPrepareThreads);
}

FramePictures::~FramePictures()
{
    pool_.clear();
    pool_.waitForDone();
}

QString FramePictures::keyOf(const std::string& frameId, const std::string& photoId)
{
    return QString::fromStdString(frameId) + QLatin1Char('\n') + QString::fromStdString(photoId);
}

FramePictures::Picture FramePictures::find(const QString& key, const QImage& source, const PhotoPlacement& placement,
                                           bool prepare)
{
    const Preparation wanted{source.cacheKey(), placement.pixelSize(), placement.mirrorX, placement.mirrorY};
    Entry& entry = entries_[key];
    if (entry.held == wanted && !entry.picture.isNull())
        return {entry.picture, wanted.mirrorX, wanted.mirrorY, true};
    if (prepare && !(entry.wanted == wanted)) {
        entry.wanted = wanted;
        entry.wantedSource = source;
        if (!entry.running)
            start(key, entry, placement);
    }
    // A picture of this photo prepared at another size is still finer than the source drawn
    // scaled; a picture of an older source (the thumbnail) is not.
    if (!entry.picture.isNull() && entry.held.source == wanted.source)
        return {entry.picture, entry.held.mirrorX, entry.held.mirrorY, false};
    return {source, false, false, false};
}

void FramePictures::start(const QString& key, Entry& entry, const PhotoPlacement& placement)
{
    entry.running = true;
    ++running_;
    const Preparation made = entry.wanted;
    QPointer<FramePictures> self(this);
    QtConcurrent::run(&pool_, [source = entry.wantedSource, placement] {
        return pictureForPlacement(source, placement);
    }).then(this, [self, key, made, placement](QImage picture) {
        if (!self)
            return;
        --self->running_;
        const auto it = self->entries_.find(key);
        if (it == self->entries_.end())
            return;
        Entry& e = it.value();
        e.running = false;
        if (!picture.isNull() && made.source == e.wanted.source) {
            e.held = made;
            e.picture = std::move(picture);
        }
        if (!(e.wanted == made)) {
            // Asked for another size while this one was made: make that one now.
            PhotoPlacement latest = placement;
            latest.size = QSizeF(e.wanted.size);
            latest.mirrorX = e.wanted.mirrorX;
            latest.mirrorY = e.wanted.mirrorY;
            self->start(key, e, latest);
        } else {
            e.wantedSource = QImage(); // held in `picture` now; the source may be dropped
        }
        Q_EMIT self->prepared(key);
    });
}

void FramePictures::keepOnly(const QSet<QString>& keys)
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!keys.contains(it.key()) && !it->running)
            it = entries_.erase(it);
        else
            ++it;
    }
}

void FramePictures::draw(QPainter& painter, const Picture& picture, const PhotoPlacement& placement, const QPainterPath& clip,
                         double top, double bottom)
{
    PhotoPlacement drawn = placement;
    drawn.mirrorX = drawn.mirrorY = false; // mirrored in the picture
    if (picture.exact) {
        // The very routine that prints the photo.
        WholePicture rows(picture.image);
        drawPhoto(painter, rows, drawn, clip, top, bottom);
        return;
    }
    // Until the prepared picture arrives: an earlier one, or the source, scaled into place.
    const QSize size = picture.image.size();
    const bool flipX = placement.mirrorX != picture.mirrorX;
    const bool flipY = placement.mirrorY != picture.mirrorY;
    QTransform mirror;
    mirror.translate(flipX ? size.width() : 0, flipY ? size.height() : 0);
    mirror.scale(flipX ? -1 : 1, flipY ? -1 : 1);
    painter.save();
    painter.setClipPath(clip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(mirror * pictureDrawing(drawn, size).toCanvas, true);
    painter.drawImage(QPointF(0, 0), picture.image);
    painter.restore();
}

} // namespace quillory
