#include "output/SpreadRenderer.h"

#include "output/CoverRenderer.h"
#include "output/CssColor.h"
#include "output/GrainTexture.h"
#include "output/NumberBadge.h"
#include "output/PhotoPainter.h"
#include "output/SpreadPlacements.h"

namespace quillory {

namespace {

const QColor kEmptyFrameOutline(0xdd, 0xdd, 0xdd);

void paintOrdinarySpread(QPainter& painter, QSize canvas, double top, double bottom, const Spread& spread,
                         const RenderOptions& options, const SpreadPictures& pictures)
{
    const double half = canvas.width() / 2.0;
    // The left colour under the whole canvas first, so the pixels the crease runs through
    // blend the two pages instead of showing what lay beneath.
    painter.fillRect(QRectF(0, top, canvas.width(), bottom - top), cssColorOr(spread.bgLeftOr(), Qt::white));
    painter.fillRect(QRectF(half, top, half, bottom - top), cssColorOr(spread.bgRightOr(), Qt::white));

    int counter = 0;
    for (const bool right : {false, true}) {
        for (const SlotRef& frame : spread.page(right)) {
            const QRectF rect = framePixelRect(*frame, right, canvas);
            if (!(rect.width() > 0) || !(rect.height() > 0))
                continue;
            if (!frame->image) {
                QPen outline(kEmptyFrameOutline, 2);
                outline.setJoinStyle(Qt::MiterJoin);
                painter.save();
                painter.setPen(outline);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
                painter.restore();
                continue;
            }
            ++counter;
            if (const PlacedPicture* picture = pictures.forFrame(frame.get()); picture && picture->rows)
                drawPhoto(painter, *picture->rows, picture->placed.placement, picture->placed.clip, top, bottom);
            if (options.numbers)
                drawNumberBadge(painter, counter, rect.topLeft(), canvas.height());
        }
    }
}

} // namespace

QImage grainFor(const Spread& spread, const RenderOptions& options)
{
    return spread.isCover() && spread.cover.grainOr() > 0 ? makeGrainTile(options.grainSeed) : QImage();
}

void paintSpread(QPainter& painter, QSize canvas, double top, double bottom, const Spread& spread,
                 const AlbumSettings& settings, const RenderOptions& options, const SpreadPictures& pictures,
                 const QImage& grain)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (spread.isCover())
        paintCover(painter, canvas, top, bottom, spread.cover, settings, options, pictures, grain);
    else
        paintOrdinarySpread(painter, canvas, top, bottom, spread, options, pictures);
}

QImage renderSpread(const Spread& spread, const AlbumSettings& settings, const RenderOptions& options,
                    const RenderPictures& pictures)
{
    const QSize size = canvasPixelSize(spread, settings, options.dpi);
    QImage canvas(size, QImage::Format_RGB32);
    if (canvas.isNull())
        return canvas;
    const SpreadPictures prepared = wholeSpreadPictures(spread, settings, options.dpi, pictures);
    QPainter painter(&canvas);
    paintSpread(painter, size, 0, size.height(), spread, settings, options, prepared, grainFor(spread, options));
    painter.end();
    return canvas;
}

bool BandRenderer::render(const Spread& spread, const AlbumSettings& settings, const RenderOptions& options,
                          const SpreadPictures& pictures, const BandSink& sink)
{
    const QSize canvas = canvasPixelSize(spread, settings, options.dpi);
    if (band_.width() != canvas.width())
        band_ = QImage(canvas.width(), kBandRows, QImage::Format_RGB32);
    if (band_.isNull())
        return false;
    const QImage grain = grainFor(spread, options);
    for (int top = 0; top < canvas.height(); top += kBandRows) {
        const int bottom = std::min(canvas.height(), top + kBandRows);
        {
            QPainter painter(&band_);
            painter.translate(0, -top);
            painter.setClipRect(QRectF(0, top, canvas.width(), bottom - top));
            paintSpread(painter, canvas, top, bottom, spread, settings, options, pictures, grain);
        }
        pictures.bandDone(bottom, bottom + kBandRows);
        sink(band_, bottom - top);
    }
    return true;
}

} // namespace quillory
