#include "ui/strip/SpreadPictureCache.h"

#include "document/AlbumSize.h"
#include "output/RenderPictures.h"
#include "output/SpreadPlacements.h"
#include "output/SpreadRenderer.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtConcurrent>

#include <unordered_set>

namespace quillory {

namespace {

constexpr int kRenderThreads = 2;
// The cover's grain is drawn from one fixed tile so that a picture drawn again looks the same.
constexpr std::uint32_t kGrainSeed = 1;
// The fold between the two pages.
const QColor kFoldShade(0, 0, 0, qRound(0.18 * 255));
constexpr double kCornerRadius = 4;

struct FrameColours {
    QColor emptyFill;
    QColor border;
};

struct PhotoUse {
    PhotoRef photo;
    PhotoImages::Quality quality;
};

// The photos a spread's picture shows and at which quality: thumbnails on spreads; the cover
// shows display copies.
std::vector<PhotoUse> photosOf(const Spread& spread)
{
    std::vector<PhotoUse> uses;
    if (spread.isCover()) {
        for (const PhotoRef& photo : {spread.cover.backImage, spread.cover.frontImage, spread.cover.logo})
            if (photo)
                uses.push_back({photo, PhotoImages::Quality::Display});
        return uses;
    }
    for (const PageSide side : kPageSides)
        for (const SlotRef& frame : spread.page(side))
            if (frame && frame->image)
                uses.push_back({frame->image, PhotoImages::Quality::Thumbnail});
    return uses;
}

// The spread drawn by the renderer `height` pixels high, with the strip's frame outlines and
// fold on ordinary spreads and rounded corners.
QImage drawPicture(const Spread& spread, const AlbumSettings& settings, const RenderPictures& pictures, int height,
                   FrameColours colours)
{
    RenderOptions options;
    options.dpi = height / parseAlbumSize(settings.size).height;
    options.grainSeed = kGrainSeed;
    QImage canvas = renderSpread(spread, settings, options, pictures);
    if (canvas.isNull())
        return canvas;

    QImage picture(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(picture.rect()), kCornerRadius, kCornerRadius);
    painter.setClipPath(outline);
    painter.drawImage(0, 0, canvas);

    if (!spread.isCover()) {
        const double k = canvas.width() / 800.0;
        painter.setPen(QPen(colours.border, 1));
        for (const PageSide side : kPageSides) {
            for (const SlotRef& frame : spread.page(side)) {
                QRectF rect = framePixelRect(*frame, side, canvas.size());
                if (!(rect.width() > 1) || !(rect.height() > 1))
                    continue;
                // A one-pixel line centred on the frame's inner edge.
                rect.adjust(0.5, 0.5, -0.5, -0.5);
                const QPainterPath clip = frameClip(rect, settings.cornerRadiusOr(), k);
                painter.setBrush(frame->image ? QBrush(Qt::NoBrush) : QBrush(colours.emptyFill));
                painter.drawPath(clip);
            }
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRect(canvas.width() / 2, 0, 1, canvas.height()), kFoldShade);
    }
    return picture;
}

} // namespace

struct SpreadPictureCache::Entry {
    SpreadRef spread;
    QImage picture;
    int generation = 0;
    bool dirty = true;
    bool running = false;
    // Per photo id: the picture it was drawn from (its cache key, 0 for none) and at which
    // quality it is wanted.
    std::unordered_map<std::string, std::pair<qint64, PhotoImages::Quality>> used;
};

SpreadPictureCache::SpreadPictureCache(PhotoImages& images, QObject* parent)
    : QObject(parent)
    , images_(images)
{
    pool_.setMaxThreadCount(kRenderThreads);
    connect(&images_, &PhotoImages::imageReady, this, &SpreadPictureCache::photoReady);
}

SpreadPictureCache::~SpreadPictureCache()
{
    pool_.clear();
    pool_.waitForDone();
}

void SpreadPictureCache::setAlbum(const AlbumSettings& settings)
{
    const bool same = settings_ && settings_->size == settings.size && settings_->cornerRadiusOr() == settings.cornerRadiusOr();
    settings_ = settings;
    if (!same)
        invalidateAll();
}

void SpreadPictureCache::setTheme(ThemeName theme)
{
    if (theme == theme_)
        return;
    theme_ = theme;
    invalidateAll();
}

void SpreadPictureCache::setHeight(int height)
{
    if (height == height_)
        return;
    height_ = height;
    invalidateAll();
}

void SpreadPictureCache::invalidateAll()
{
    // The pictures drawn so far stay as stand-ins until their new drawings arrive.
    for (auto& [key, entry] : entries_) {
        entry->dirty = true;
        ++epoch_;
        entry->generation = epoch_;
        entry->running = false;
    }
}

QImage SpreadPictureCache::picture(const SpreadRef& spread)
{
    if (!spread || !settings_ || height_ <= 0)
        return {};
    auto [it, inserted] = entries_.try_emplace(spread.get());
    if (inserted) {
        it->second = std::make_unique<Entry>();
        it->second->spread = spread;
        // An earlier state of the same item stands in while this one is drawn.
        for (const auto& [key, other] : entries_)
            if (other.get() != it->second.get() && other->spread->id == spread->id && !other->picture.isNull()) {
                it->second->picture = other->picture;
                break;
            }
    }
    Entry& entry = *it->second;
    if (entry.dirty && !entry.running)
        render(entry);
    return entry.picture;
}

void SpreadPictureCache::render(Entry& entry)
{
    RenderPictures pictures;
    entry.used.clear();
    for (const PhotoUse& use : photosOf(*entry.spread)) {
        const QImage image = images_.best(use.photo, use.quality);
        entry.used[use.photo->id] = {image.cacheKey(), use.quality};
        if (!image.isNull())
            pictures.insert(*use.photo, image);
    }
    entry.dirty = false;
    entry.running = true;
    entry.generation = ++epoch_;
    ++pending_;

    const FrameColours colours{theme::color(theme_, PaletteRole::BgTertiary), theme::color(theme_, PaletteRole::BorderColor)};
    const Spread* key = entry.spread.get();
    const int generation = entry.generation;
    QPointer<SpreadPictureCache> self(this);
    QtConcurrent::run(&pool_, [spread = entry.spread, settings = *settings_, pictures = std::move(pictures), height = height_,
                               colours] {
        return drawPicture(*spread, settings, pictures, height, colours);
    }).then(this, [self, key, generation](QImage picture) {
        if (self)
            self->finished(key, generation, std::move(picture));
    });
}

void SpreadPictureCache::finished(const Spread* key, int generation, QImage picture)
{
    --pending_;
    const auto it = entries_.find(key);
    if (it == entries_.end() || it->second->generation != generation)
        return;
    Entry& entry = *it->second;
    entry.running = false;
    if (!picture.isNull())
        entry.picture = std::move(picture);
    Q_EMIT pictureChanged(key);
}

void SpreadPictureCache::photoReady(const QString& photoId)
{
    const std::string id = photoId.toStdString();
    for (auto& [key, entry] : entries_) {
        const auto used = entry->used.find(id);
        if (used == entry->used.end())
            continue;
        const auto [cacheKey, quality] = used->second;
        if (images_.peek(id, quality).cacheKey() == cacheKey)
            continue;
        entry->dirty = true;
        // Shown items draw again now; the others when they come into view.
        Q_EMIT pictureChanged(key);
    }
}

void SpreadPictureCache::keepOnly(const SpreadList& spreads)
{
    std::unordered_set<const Spread*> present;
    for (const SpreadRef& spread : spreads)
        present.insert(spread.get());
    // An item whose record changed keeps its last picture as a stand-in (picture() takes it
    // over by id), so only records of items that left the list, or older stand-ins, go.
    std::unordered_map<std::string, const Spread*> newestById;
    for (const SpreadRef& spread : spreads)
        newestById[spread->id] = spread.get();
    std::erase_if(entries_, [&](const auto& item) {
        if (present.count(item.first))
            return false;
        const auto newest = newestById.find(item.second->spread->id);
        if (newest == newestById.end())
            return true;
        // Kept until the new record has a picture of its own.
        const auto current = entries_.find(newest->second);
        return current != entries_.end() && !current->second->running && !current->second->dirty;
    });
}

} // namespace quillory
