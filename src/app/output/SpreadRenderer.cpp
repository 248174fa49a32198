#include "output/SpreadRenderer.h"

#include "output/CoverFonts.h"
#include "output/CoverTitle.h"
#include "output/GrainTexture.h"
#include "output/PagePainter.h"
#include "output/PhotoPainter.h"
#include "output/SpreadPlacements.h"

namespace quillory {

namespace {

// An output pass: pictures from the run's prepared rows, the grain tile made for the render,
// the title drawn in full.
class PrintLayers final : public PageLayers {
public:
    PrintLayers(const Spread& spread, const AlbumSettings& settings, const PageSheet& sheet, const SpreadPictures& pictures,
                const QImage& grain)
        : spread_(spread)
        , settings_(settings)
        , sheet_(sheet)
        , pictures_(pictures)
        , grain_(grain)
    {
    }

    void drawFramePhoto(QPainter& painter, const PageFrame& frame) override { draw(painter, pictures_.forFrame(&frame.slot)); }
    void drawCoverPhoto(QPainter& painter, CoverSide side) override
    {
        draw(painter, pictures_.forCoverPart(side == CoverSide::Back ? QStringLiteral("back") : QStringLiteral("front")));
    }
    void drawLogo(QPainter& painter) override { draw(painter, pictures_.forCoverPart(QStringLiteral("logo"))); }
    void drawGrain(QPainter& painter, const QRectF& back) override
    {
        const CoverFields& cover = spread_.cover;
        if (!grain_.isNull())
            quillory::drawGrain(painter, grain_, back, cover.grainOr(), cover.grainScaleOr() * 7 * sheet_.dpi / kGrainTileSize);
    }
    void drawTitle(QPainter& painter) override
    {
        const CoverFields& cover = spread_.cover;
        ensureCoverFont(cover);
        drawCoverTitle(painter, cover, sheet_.canvas, sheet_.dpi,
                       coverTitleMaxWidth(coverGeometry(settings_, cover), sheet_.dpi));
    }

private:
    void draw(QPainter& painter, const PlacedPicture* picture) const
    {
        if (picture && picture->rows)
            drawPhoto(painter, *picture->rows, picture->placed.placement, picture->placed.clip, sheet_.top, sheet_.bottom);
    }

    const Spread& spread_;
    const AlbumSettings& settings_;
    const PageSheet& sheet_;
    const SpreadPictures& pictures_;
    const QImage& grain_;
};

} // namespace

QImage grainFor(const Spread& spread, const RenderOptions& options)
{
    return spread.isCover() && spread.cover.grainOr() > 0 ? makeGrainTile(options.grainSeed) : QImage();
}

void paintSpread(QPainter& painter, QSize canvas, double top, double bottom, const Spread& spread, const AlbumSettings& settings,
                 const RenderOptions& options, const SpreadPictures& pictures, const QImage& grain)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const PageSheet sheet{canvas, options.dpi, top, bottom, options.numbers};
    PrintLayers layers(spread, settings, sheet, pictures, grain);
    if (spread.isCover())
        paintCoverPage(painter, spread.cover, coverGeometry(settings, spread.cover), sheet, layers);
    else
        paintSpreadPage(painter, spread, sheet, layers);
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
