/*
 * Paints a spread or cover with QPainter, either whole into a new image or in bands of kBandRows
 * rows that are handed to a sink. Both routes meet in paintSpread, which lets the page painter
 * call back into PrintLayers for photos, logo, grain and title. Callers work out the canvas size,
 * shift the painter for the bleed and make the grain tile first. The output colour conversion runs
 * last, on finished pixels, once their painter has ended.
 */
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
    // Keeps references only, so what is passed in must outlive the object; paintSpread makes it on
    // the stack for one call.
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
        // The scale grows with the dpi, so the grain keeps its printed size: 600 dpi gives twice
        // the factor of 300.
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
        // A photo with no picture, or a picture with no rows, is skipped without an error. Top and
        // bottom limit the drawing to the rows being painted.
        if (picture && picture->rows)
            drawPhoto(painter, *picture->rows, picture->placed.placement, picture->placed.clip, sheet_.top, sheet_.bottom);
    }

    const Spread& spread_;
    const AlbumSettings& settings_;
    const PageSheet& sheet_;
    const SpreadPictures& pictures_;
    const QImage& grain_;
};

// Rows of a finished band (32-bit pixels) into the output colour space.
void convertRows(QImage& image, int rows, const imaging::PixelTransform* colour)
{
    if (!colour)
        return;
    for (int y = 0; y < rows; ++y)
        colour->convert(image.constScanLine(y), image.scanLine(y), image.width());
}

} // namespace

QImage grainFor(const Spread& spread, const RenderOptions& options)
{
    // An ordinary spread, or a cover with zero grain, gives a null image, and the layer's
    // drawGrain then paints nothing.
    return spread.isCover() && spread.cover.grainOr() > 0 ? makeGrainTile(options.grainSeed) : QImage();
}

void paintSpread(QPainter& painter, QSize canvas, double top, double bottom, const Spread& spread, const AlbumSettings& settings,
                 const RenderOptions& options, const SpreadPictures& pictures, const QImage& grain)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const PageSheet sheet{canvas, options.dpi, top, bottom, options.numbers, double(options.bleed)};
    PrintLayers layers(spread, settings, sheet, pictures, grain);
    if (spread.isCover())
        paintCoverPage(painter, spread.cover, coverGeometry(settings, spread.cover), sheet, layers);
    else
        paintSpreadPage(painter, spread, sheet, layers);
}

std::vector<SheetBand> sheetBands(QSize canvas, int bleed)
{
    std::vector<SheetBand> bands;
    // Rows count from the trim, so the sheet runs from -bleed to height + bleed. With height 300
    // and bleed 10 the bands are [-10, 118), [118, 246) and [246, 310), the last one only 64 rows.
    const int end = canvas.height() + bleed;
    for (int top = -bleed; top < end; top += kBandRows)
        bands.push_back({top, std::min(end, top + kBandRows)});
    return bands;
}

QImage renderSpread(const Spread& spread, const AlbumSettings& settings, const RenderOptions& options,
                    const RenderPictures& pictures)
{
    const QSize size = canvasPixelSize(spread, settings, options.dpi);
    const int b = options.bleed;
    QImage canvas(size + QSize(2 * b, 2 * b), QImage::Format_RGB32);
    if (canvas.isNull())
        return canvas;
    const SpreadPictures prepared = wholeSpreadPictures(spread, settings, options.dpi, pictures, b);
    QPainter painter(&canvas);
    // Puts the origin at the trim's top left; the bleed then lies at negative coordinates and past
    // the canvas size.
    painter.translate(b, b);
    paintSpread(painter, size, -b, size.height() + b, spread, settings, options, prepared, grainFor(spread, options));
    // Painting has to end before convertRows rewrites the same pixels.
    painter.end();
    convertRows(canvas, canvas.height(), options.colour.get());
    return canvas;
}

bool BandRenderer::render(const Spread& spread, const AlbumSettings& settings, const RenderOptions& options,
                          const SpreadPictures& pictures, const BandSink& sink)
{
    const QSize canvas = canvasPixelSize(spread, settings, options.dpi);
    const int b = options.bleed;
    const int width = canvas.width() + 2 * b;
    // The canvas is reused while the width stays the same. After a failed allocation the width is
    // 0, so the next call tries again.
    if (band_.width() != width)
        band_ = QImage(width, kBandRows, QImage::Format_RGB32);
    if (band_.isNull())
        return false;
    // Made once for all bands: without a seed each tile is random, and a new one per band would
    // break the pattern at the band edges.
    const QImage grain = grainFor(spread, options);
    for (const SheetBand band : sheetBands(canvas, b)) {
        {
            QPainter painter(&band_);
            // Brings canvas row band.top to image row 0; for the band [118, 246) everything moves
            // up by 118.
            painter.translate(b, -band.top);
            // Keeps a short last band from painting below its own rows. Those lower rows still
            // hold older pixels, which is why the sink is told the row count.
            painter.setClipRect(QRectF(-b, band.top, width, band.bottom - band.top));
            paintSpread(painter, canvas, band.top, band.bottom, spread, settings, options, pictures, grain);
        }
        // Passes the end of this band and the end of a full next one; after the last band the
        // second value lies beyond the sheet.
        pictures.bandDone(band.bottom, band.bottom + kBandRows);
        convertRows(band_, band.bottom - band.top, options.colour.get());
        sink(band_, band.bottom - band.top);
    }
    return true;
}

} // namespace quillory
