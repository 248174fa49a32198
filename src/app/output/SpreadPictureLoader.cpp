/*
 * Decides for each placed photo of a spread whether its rows can be streamed while the sheet is
 * drawn or whether it must be decoded whole on the thread pool. start() bases this on the rows
 * each band needs, the orientation and mirroring, how often the picture is used and how many
 * streams are taken; take() later collects the results in placement order. A whole decode is a
 * chain of row sinks running from decoder to resizer to optional sRGB conversion to collector.
 * Pool tasks keep pointers to the bus and to the table's sources, so both must stay valid until
 * the loader's destructor has waited for the pool.
 */
#include "output/SpreadPictureLoader.h"

#include "output/PhotoPainter.h"
#include "output/PictureStream.h"
#include "output/SpreadRenderer.h"
#include "gui/QtImages.h"
#include "imaging/IccProfile.h"
#include "imaging/ImageDecoder.h"
#include "imaging/LanczosResizer.h"
#include "imaging/SrgbConversion.h"

#include <QtConcurrent>

#include <algorithm>
#include <map>

namespace quillory {

namespace {

// Orientations 5 to 8 include a quarter turn, so a picture needed upright at 400 × 600 is decoded
// and resized as 600 × 400.
bool transposes(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// The size a picture is made at: its drawn size, or the decoded size when that is smaller
// (a photo printed larger than its source is enlarged as it is drawn).
QSize madeSize(QSize drawn, QSize natural)
{
    // One short side is enough to keep the natural size: 3000 × 2000 drawn from 2500 × 2500 is
    // made at 2500 × 2500.
    return natural.width() >= drawn.width() && natural.height() >= drawn.height() ? drawn : natural;
}

// How a placed picture's rows are needed band by band: the range of each band, whether the
// ranges only ever move down, the largest one and the first row needed.
struct BandNeeds {
    bool ordered = true;
    bool any = false;
    int largest = 0;
    int first = 0;
    // The picture columns that show, with a column of margin for resampling.
    int visibleFrom = 0;
    int visibleTo = 0;
};

// Walks the sheet's bands from first to last and records the picture rows each one touches.
// `picture` is the size the picture is made at, so rows and columns count in made pixels, not in
// those of the original.
BandNeeds bandNeeds(const PlacedPhoto& placed, QSize picture, QSize canvas, int bleed)
{
    BandNeeds needs;
    const PictureDrawing drawing = pictureDrawing(placed.placement, picture);
    const QRectF bounds = placed.clip.boundingRect();
    RowRange previous;
    for (const SheetBand band : sheetBands(canvas, bleed)) {
        const RowRange range = rowsForBand(drawing, picture, bounds, band.top, band.bottom);
        if (range.empty())
            continue;
        // A range that starts or ends above the previous one asks for rows a stream may have
        // dropped: 100 to 200 followed by 90 to 210 clears the flag.
        if (needs.any && (range.first < previous.first || range.last < previous.last))
            needs.ordered = false;
        if (!needs.any)
            needs.first = range.first;
        needs.any = true;
        needs.largest = std::max(needs.largest, range.last - range.first);
        previous = range;
    }
    bool invertible = false;
    const QTransform toPicture = drawing.toCanvas.inverted(&invertible);
    const QRectF shown = drawing.toCanvas.mapRect(QRectF(QPointF(0, 0), QSizeF(picture))).intersected(bounds);
    needs.visibleTo = picture.width();
    // Without an inverse, or with nothing showing, the full width is kept. For a rotated picture
    // mapRect gives the bounding rectangle, which may take in more columns than show but not
    // fewer.
    if (invertible && !shown.isEmpty()) {
        const QRectF columns = toPicture.mapRect(shown);
        // Columns 10.4 to 20.2 become 9 to 22, clamped to the picture.
        needs.visibleFrom = std::clamp(int(std::floor(columns.left())) - 1, 0, picture.width());
        needs.visibleTo = std::clamp(int(std::ceil(columns.right())) + 1, 0, picture.width());
    }
    return needs;
}

} // namespace

namespace {

// The picture's pixels (RGB32, as placed) seen through `shown` on the canvas, converted to sRGB.
void convertShownPart(QImage& picture, const PhotoPlacement& placement, const QRectF& shown,
                      const imaging::SrgbConversion& conversion)
{
    PhotoPlacement straight = placement;
    straight.mirrorX = straight.mirrorY = false; // the picture is mirrored already
    bool invertible = false;
    const QTransform toPicture = pictureDrawing(straight, picture.size()).toCanvas.inverted(&invertible);
    // A pixel of margin for the painter's resampling at the edges.
    const QRect part =
        invertible ? toPicture.mapRect(shown).toAlignedRect().adjusted(-2, -2, 2, 2).intersected(picture.rect()) : picture.rect();
    // QRect's bottom() is the last row inside, hence the <=; an empty part has its bottom above
    // its top and converts nothing.
    for (int y = part.top(); y <= part.bottom(); ++y) {
        std::uint8_t* row = picture.scanLine(y) + std::size_t(part.left()) * 4;
        conversion.convert(row, row, part.width());
    }
}

} // namespace

QImage decodeForPlacement(QByteArrayView bytes, const RenderSource& source, const PhotoPlacement& placement,
                          const std::optional<QRectF>& shown)
{
    if (bytes.isEmpty())
        return {};
    const QSize drawn = madeSize(placement.pixelSize(), source.natural);
    // Decoding and resizing work on the stored picture; it is turned upright at the end, on
    // far fewer pixels (the result is the same either way).
    const QSize stored = transposes(source.orientation) ? drawn.transposed() : drawn;
    try {
        imaging::RowDecoder decoder(bytes, quint32(std::max(stored.width(), stored.height())));
        const QByteArray profile = imaging::readEmbeddedIccProfile(bytes).bytes;
        std::unique_ptr<imaging::ImageRowCollector> collector;
        std::unique_ptr<imaging::SrgbRowConverter> toSrgb;
        std::unique_ptr<imaging::LanczosRowResizer> resizer;
        // When readRows returns false the chain is built again from the decoder's current size and
        // layout, so no rows of the earlier attempt stay in the collector. An error set by then
        // ends the loop through the check below.
        do {
            // Taken down from the writing end: the resizer feeds the converter or the collector,
            // and the converter feeds the collector, so each goes before what it refers to.
            resizer.reset();
            toSrgb.reset();
            collector.reset();
            // The finished pixels count towards the memory asked for: 1000 × 800 adds 3,200,000
            // bytes. The sides are widened to 64 bits before they are multiplied.
            const quint64 kept = quint64(stored.width()) * quint64(stored.height()) * 4;
            if (!decoder.error().isEmpty()
                || !decoder.start(imaging::LanczosRowResizer::memoryNeeded(decoder.size(), stored, imaging::PixelLayout::Rgba)
                                  + kept))
                return {};
            collector = std::make_unique<imaging::ImageRowCollector>(stored, decoder.layout());
            if (!collector->hasImage())
                return {};
            // An opaque picture is converted once placed, only where it is seen; one with alpha
            // (premultiplied once placed) here, before that.
            const bool later = shown && decoder.layout() == imaging::PixelLayout::Rgbx;
            imaging::RowSink& resized =
                imaging::inSrgb(later ? nullptr : imaging::SrgbConversion::forProfile(profile, decoder.layout()), stored.width(),
                                decoder.layout(), *collector, toSrgb);
            resizer = std::make_unique<imaging::LanczosRowResizer>(decoder.size(), stored, decoder.layout(), resized);
        } while (!decoder.readRows(*resizer));
        if (!decoder.error().isEmpty() || !collector->complete())
            return {};
        // A picture that ends early is still used; the flag is shared, so setting it here shows in
        // every copy of the source.
        if (decoder.truncated())
            source.endedEarly->store(true);
        const bool opaque = decoder.layout() == imaging::PixelLayout::Rgbx;
        QImage picture = imaging::toQImage(collector->takePixels());
        // The placement is expressed for the upright picture, so the turn comes before
        // pictureForPlacement.
        if (source.orientation != 1)
            picture = imaging::applyExifOrientation(picture, source.orientation);
        if (picture.isNull())
            return picture;
        picture = pictureForPlacement(picture, placement);
        // This must match `later` above: the pictures left unconverted in the chain are the ones
        // converted here. Changing one test alone would convert a picture twice or not at all.
        if (shown && opaque && !picture.isNull()) {
            if (const auto conversion = imaging::SrgbConversion::forQtPixels(profile)) {
                if (picture.format() != QImage::Format_RGB32)
                    picture = picture.convertToFormat(QImage::Format_RGB32);
                convertShownPart(picture, placement, *shown, *conversion);
            }
        }
        return picture;
    } catch (const std::bad_alloc&) {
        return {}; // left out, as a picture that does not decode
    }
}

// Blocks on each whole decode in turn. A picture that failed or is never seen keeps its item with
// null rows, so the list still has one entry per placed photo. The items are cleared at the end,
// so a second call returns an empty set.
SpreadPictures PendingPictures::take()
{
    SpreadPictures pictures;
    for (Item& item : items_) {
        std::shared_ptr<PictureRows> rows = item.stream;
        if (item.hasWhole) {
            QImage picture = item.whole.result();
            if (!picture.isNull())
                rows = std::make_shared<WholePicture>(std::move(picture));
        }
        item.placed.placement.mirrorX = item.placed.placement.mirrorY = false; // in the picture now
        pictures.items.push_back({std::move(item.placed), std::move(rows)});
    }
    items_.clear();
    return pictures;
}

void PendingPictures::waitStarted()
{
    for (Item& item : items_)
        if (item.stream)
            item.stream->waitStarted();
}

SpreadPictureLoader::SpreadPictureLoader(CommandBus& bus, const RenderImageTable& table, int threads)
    : bus_(bus)
    , table_(table)
{
    pool_.setMaxThreadCount(threads > 0 ? threads : std::max(1, QThread::idealThreadCount()));
}

SpreadPictureLoader::~SpreadPictureLoader()
{
    // Queued and running tasks still use the bus and the table's sources, so they must finish
    // before the loader goes.
    pool_.waitForDone();
}

PendingPictures SpreadPictureLoader::start(const Spread& spread, const AlbumSettings& settings, double dpi, int bleed)
{
    const auto aspectOf = [this](const PoolPhoto& photo) { return table_.aspectOf(photo); };
    const std::vector<PlacedPhoto> placed = placedPhotos(spread, settings, dpi, aspectOf, bleed);
    // Counted over the whole spread before any choice is made, so the first use of a repeated
    // picture already knows of the second.
    std::map<std::string, int> uses;
    for (const PlacedPhoto& p : placed)
        ++uses[renderImageKey(*p.photo)];
    const QSize canvas = canvasPixelSize(spread, settings, dpi);

    PendingPictures pending;
    int streams = 0;
    CommandBus* bus = &bus_;
    for (const PlacedPhoto& p : placed) {
        PendingPictures::Item item{p, nullptr, {}, false};
        const RenderSource* source = table_.find(*p.photo);
        const int orientation = source->orientation;
        const QSize made = madeSize(p.placement.pixelSize(), source->natural);
        // Mirroring is done in the picture's own rows, so the bands are worked out for the
        // unmirrored placement.
        PhotoPlacement straight = p.placement;
        straight.mirrorX = straight.mirrorY = false;
        // Orientation 1 is stored upright and 2 is mirrored left to right; both keep their rows
        // top to bottom. A vertical mirror would need the last row first.
        const bool rowsInOrder = (orientation == 1 || orientation == 2) && !p.placement.mirrorY;
        const BandNeeds needs = rowsInOrder
                                    ? bandNeeds(PlacedPhoto{p.photo, 0, nullptr, {}, straight, p.clip}, made, canvas, bleed)
                                    : BandNeeds{false};
        if (!needs.any && rowsInOrder && needs.ordered) {
            pending.items_.push_back(std::move(item)); // never seen on the canvas
            continue;
        }
        // A stream drops rows as bands are finished, so a picture placed twice is decoded whole
        // for each placement instead.
        if (rowsInOrder && needs.ordered && uses[renderImageKey(*p.photo)] == 1 && streams < kMaxStreams) {
            ++streams;
            // The stream keeps its own copy of the source, which still shares endedEarly.
            // Orientation 2 and a horizontal mirror cancel out, hence the != in the call. The row
            // count passed is twice the largest band's need, or kBandRows if that is more, plus 2:
            // a need of 300 gives 602 when kBandRows is at most 600.
            const RenderSource copy = *source;
            item.stream = std::make_shared<PictureStream>(
                [bus, copy] { return sourceBytes(*bus, copy); }, made, (orientation == 2) != p.placement.mirrorX,
                std::max(2 * needs.largest, kBandRows) + 2, needs.first, needs.visibleFrom, needs.visibleTo, copy.endedEarly);
        } else {
            item.hasWhole = true;
            // The task holds a pointer into the table, not a copy, so the entry must not be
            // replaced or removed while it runs.
            item.whole = QtConcurrent::run(&pool_, [bus, source, placement = p.placement, shown = p.clip.boundingRect()] {
                return decodeForPlacement(sourceBytes(*bus, *source), *source, placement, shown);
            });
        }
        pending.items_.push_back(std::move(item));
    }
    return pending;
}

} // namespace quillory
