/*
 * Paints one band of the cover sheet back to front, so the call order in paintCover decides what
 * hides what. The spine colour goes under everything, and drawPart looks up the back, front and
 * logo pictures by name among those already prepared. A part with no picture is skipped and shows
 * what was painted before it.
 */
#include "output/CoverRenderer.h"

#include "output/CoverFonts.h"
#include "output/CoverPlacements.h"
#include "output/CoverTitle.h"
#include "output/CssColor.h"
#include "output/GrainTexture.h"
#include "output/PhotoPainter.h"

namespace quillory {

namespace {

const QColor kDefaultCoverColour(0x1a, 0x1a, 0x1e);

void drawPart(QPainter& painter, const QString& part, double top, double bottom, const SpreadPictures& pictures)
{
    if (const PlacedPicture* picture = pictures.forCoverPart(part); picture && picture->rows)
        drawPhoto(painter, *picture->rows, picture->placed.placement, picture->placed.clip, top, bottom);
}

} // namespace

void paintCover(QPainter& painter, QSize canvas, double top, double bottom, const CoverFields& cover,
                const AlbumSettings& settings, const RenderOptions& options, const SpreadPictures& pictures,
                const QImage& grain)
{
    const double d = options.dpi;
    const CoverGeometry g = coverGeometry(settings, cover);
    const QColor spine = cssColorOr(cover.spineColorOr(), kDefaultCoverColour);
    painter.fillRect(QRectF(0, top, canvas.width(), bottom - top), spine);

    const QRectF back = coverPixelRect(g.back, d);
    if (cover.backModeOr() == "color")
        painter.fillRect(back, cssColorOr(cover.backColorOr(), kDefaultCoverColour));
    else
        drawPart(painter, QStringLiteral("back"), top, bottom, pictures);
    // Grain comes before the front photo, so it textures only the back. The factor times the
    // tile's size is 7 × dpi × scale pixels, which keeps the grain equally large on paper at 100
    // and 300 dpi.
    if (cover.grainOr() > 0 && !grain.isNull())
        drawGrain(painter, grain, back, cover.grainOr(),
                  cover.grainScaleOr() * 7 * d / kGrainTileSize);

    drawPart(painter, QStringLiteral("front"), top, bottom, pictures);
    if (cover.spineModeOr() != "front")
        painter.fillRect(coverPixelRect(g.spineRect, d), spine);
    drawPart(painter, QStringLiteral("logo"), top, bottom, pictures);

    // Must precede the title, whose layout resolves its typeface.
    ensureCoverFont(cover);
    drawCoverTitle(painter, cover, canvas, d, coverTitleMaxWidth(g, d));
}

} // namespace quillory
