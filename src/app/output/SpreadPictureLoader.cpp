#include "output/SpreadPictureLoader.h"

#include "output/SpreadPlacements.h"
#include "imaging/ExifOrientation.h"
#include "imaging/ImageDecoder.h"
#include "imaging/LanczosResizer.h"

#include <QtConcurrent>

#include <algorithm>
#include <map>

namespace quillory {

namespace {

bool transposes(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

QImage paintable(const QImage& picture)
{
    const QImage::Format wanted = picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return picture.format() == wanted ? picture : picture.convertToFormat(wanted);
}

} // namespace

QImage decodeForDrawing(QByteArrayView bytes, const RenderSource& source, QSize drawn)
{
    if (bytes.isEmpty() || drawn.isEmpty())
        return {};
    // Decoding and resizing work on the stored picture; it is turned upright at the end,
    // on far fewer pixels (the result is the same either way).
    const QSize stored = transposes(source.orientation) ? drawn.transposed() : drawn;
    const quint32 target = quint32(std::max(stored.width(), stored.height()));
    imaging::DecodedImage decoded = imaging::decodeImage(bytes, target);
    if (decoded.image.isNull())
        return {};
    QImage picture = std::move(decoded.image);
    if (picture.width() > stored.width() || picture.height() > stored.height()) {
        picture = imaging::resizeLanczos3(picture, stored.width(), stored.height());
        if (picture.isNull())
            return {};
    }
    if (source.orientation != 1)
        picture = imaging::applyExifOrientation(picture, source.orientation);
    return paintable(picture);
}

RenderPictures PendingPictures::take()
{
    RenderPictures pictures;
    for (Job& job : jobs_) {
        RenderPicture picture = job.picture.result();
        if (!picture.picture.isNull())
            pictures.insert(job.key, std::move(picture));
    }
    jobs_.clear();
    return pictures;
}

SpreadPictureLoader::SpreadPictureLoader(CommandBus& bus, const RenderImageTable& table, int threads)
    : bus_(bus)
    , table_(table)
{
    pool_.setMaxThreadCount(threads > 0 ? threads : std::max(1, QThread::idealThreadCount()));
}

SpreadPictureLoader::~SpreadPictureLoader()
{
    pool_.waitForDone();
}

PendingPictures SpreadPictureLoader::start(const Spread& spread, const AlbumSettings& settings, double dpi)
{
    // Each picture once, at the largest size it is drawn on this spread.
    std::map<std::string, std::pair<const RenderSource*, QSize>> wanted;
    std::vector<std::string> order;
    const auto aspectOf = [this](const PoolPhoto& photo) { return table_.aspectOf(photo); };
    for (const PlacedPhoto& placed : placedPhotos(spread, settings, dpi, aspectOf)) {
        const std::string key = renderImageKey(*placed.photo);
        const QSize drawn = placed.placement.pixelSize();
        auto [entry, added] = wanted.try_emplace(key, table_.find(*placed.photo), drawn);
        if (added)
            order.push_back(key);
        else if (qint64(drawn.width()) * drawn.height() > qint64(entry->second.second.width()) * entry->second.second.height())
            entry->second.second = drawn;
    }

    PendingPictures pending;
    for (const std::string& key : order) {
        const auto [source, drawn] = wanted[key];
        CommandBus* bus = &bus_;
        pending.jobs_.push_back({key, QtConcurrent::run(&pool_, [bus, source, drawn]() -> RenderPicture {
                                     try {
                                         const QByteArray bytes = sourceBytes(*bus, *source);
                                         return RenderPicture{decodeForDrawing(bytes, *source, drawn), source->natural};
                                     } catch (const std::bad_alloc&) {
                                         return RenderPicture{}; // left out, as a picture that does not decode
                                     }
                                 })});
    }
    return pending;
}

} // namespace quillory
