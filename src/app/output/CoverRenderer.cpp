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

void drawSide(QPainter& painter, const CoverFields& cover, CoverSide side, const CoverRect& region, double dpi,
              const RenderPictures& pictures)
{
    const PhotoRef& photo = side == CoverSide::Back ? cover.backImage : cover.frontImage;
    if (!photo)
        return;
    const RenderPicture* picture = pictures.find(*photo);
    if (!picture)
        return;
    QPainterPath clip;
    clip.addRect(coverPixelRect(region, dpi));
    drawPhoto(painter, picture->picture, coverPhotoPlacement(cover, side, region, picture->aspect(), dpi), clip);
}

} // namespace

void drawCover(QPainter& painter, QSize canvas, const CoverFields& cover, const AlbumSettings& settings,
               const RenderOptions& options, const RenderPictures& pictures)
{
    const double d = options.dpi;
    const CoverGeometry g = coverGeometry(settings, cover);
    const QColor spine = cssColorOr(cover.spineColorOr(), kDefaultCoverColour);
    painter.fillRect(QRectF(0, 0, canvas.width(), canvas.height()), spine);

    const QRectF back = coverPixelRect(g.back, d);
    if (cover.backModeOr() == "color")
        painter.fillRect(back, cssColorOr(cover.backColorOr(), kDefaultCoverColour));
    else
        drawSide(painter, cover, CoverSide::Back, g.back, d, pictures);
    if (cover.grainOr() > 0)
        drawGrain(painter, makeGrainTile(options.grainSeed), back, cover.grainOr(),
                  cover.grainScaleOr() * 7 * d / kGrainTileSize);

    drawSide(painter, cover, CoverSide::Front, coverRegion(cover, g, CoverSide::Front), d, pictures);
    if (cover.spineModeOr() != "front")
        painter.fillRect(coverPixelRect(g.spineRect, d), spine);

    if (cover.logo) {
        if (const RenderPicture* logo = pictures.find(*cover.logo)) {
            QPainterPath whole;
            whole.addRect(QRectF(0, 0, canvas.width(), canvas.height()));
            drawPhoto(painter, logo->picture, logoPlacement(cover, g, canvas, logo->aspect(), d), whole);
        }
    }

    ensureCoverFont(cover);
    drawCoverTitle(painter, cover, canvas, d);
}

} // namespace quillory
