/*
 * Works out where the cover's back photo, front photo and logo sit in canvas pixels.
 * placedCoverPhotos finds each side's region, widens it by the bleed, asks aspectOf for the
 * picture's proportions and combines fit, rotation and mirroring into a placement with a clip
 * path. Layout lengths become pixels by multiplying with dpi, whereas the bleed arrives there in
 * pixels and is divided by dpi first. The origin is the sheet's corner without bleed, so bleed
 * areas have negative coordinates or lie past the canvas size.
 */
#include "output/CoverPlacements.h"

#include "layout/CoverPhotoFit.h"

#include <cmath>

namespace quillory {

namespace {

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
int roundHalfUp(double value)
{
    return int(std::floor(value + 0.5));
}

struct SideView {
    PhotoRef photo;
    Point crop;
    double scale;
    double rotation;
    bool flipH;
    bool flipV;
};

// Gives both sides one shape, so the fitting code need not tell them apart; unset rotation and
// flips read as 0 and false.
SideView sideOf(const CoverFields& cover, CoverSide side)
{
    if (side == CoverSide::Back)
        return {cover.backImage,
                cover.backCropOr(),
                cover.backScaleOr(),
                cover.backRotation.value_or(0.0),
                cover.backFlipH.value_or(false),
                cover.backFlipV.value_or(false)};
    return {cover.frontImage,
            cover.frontCropOr(),
            cover.frontScaleOr(),
            cover.frontRotation.value_or(0.0),
            cover.frontFlipH.value_or(false),
            cover.frontFlipV.value_or(false)};
}

} // namespace

QSize coverPixelSize(const CoverFields& cover, const AlbumSettings& settings, double dpi)
{
    const CoverGeometry g = coverGeometry(settings, cover);
    return QSize(roundHalfUp(g.W * dpi), roundHalfUp(g.H * dpi));
}

QRectF coverPixelRect(const CoverRect& rect, double dpi)
{
    return QRectF(rect.x * dpi, rect.y * dpi, rect.w * dpi, rect.h * dpi);
}

PhotoPlacement coverPhotoPlacement(const CoverFields& cover, CoverSide side, const CoverRect& region, double aspect, double dpi)
{
    const SideView view = sideOf(cover, side);
    const CoverPhotoFit fit = fitCoverPhoto(region.w, region.h, aspect, view.scale, view.crop, view.rotation);
    PhotoPlacement placement;
    // The fit's crop is an offset from the region's centre, in layout lengths.
    placement.centre = coverPixelRect(region, dpi).center() + QPointF(fit.crop.x * dpi, fit.crop.y * dpi);
    placement.size = QSizeF(fit.image.w * dpi, fit.image.h * dpi);
    placement.rotationDegrees = view.rotation;
    placement.mirrorX = view.flipH;
    placement.mirrorY = view.flipV;
    return placement;
}

PhotoPlacement logoPlacement(const CoverFields& cover, const CoverGeometry& geometry, QSize canvas, double aspect, double dpi)
{
    // The longer edge of the logo: a back page 10 wide at 300 dpi and scale 1 gives 960 pixels, so
    // aspect 2 makes 960 × 480 and aspect 0.5 makes 480 × 960.
    const double longer = geometry.backPage.w * dpi * 0.32 * cover.logoScaleOr();
    const Point position = cover.logoPosOr();
    PhotoPlacement placement;
    // The position is a percentage of the canvas and names the logo's centre: 50 and 50 is the
    // middle.
    placement.centre = QPointF(position.x / 100 * canvas.width(), position.y / 100 * canvas.height());
    placement.size = aspect > 1 ? QSizeF(longer, longer / aspect) : QSizeF(longer * aspect, longer);
    return placement;
}

CoverRect regionWithBleed(const CoverRect& region, const CoverGeometry& geometry, double bleed)
{
    // The tolerance lets an edge with a small rounding error still count as the sheet's edge.
    constexpr double kOnEdge = 1e-6;
    CoverRect grown = region;
    if (!(bleed > 0))
        return grown;
    // Only edges on the sheet's border grow. A bleed of 0.1 on a 10 × 8 region at the origin of a
    // 20.5 × 8 sheet gives x and y of -0.1, width 10.1 and height 8.2.
    if (region.x <= kOnEdge) {
        grown.x -= bleed;
        grown.w += bleed;
    }
    if (region.y <= kOnEdge) {
        grown.y -= bleed;
        grown.h += bleed;
    }
    if (region.x + region.w >= geometry.W - kOnEdge)
        grown.w += bleed;
    if (region.y + region.h >= geometry.H - kOnEdge)
        grown.h += bleed;
    return grown;
}

std::vector<PlacedPhoto> placedCoverPhotos(const CoverFields& cover, const AlbumSettings& settings, double dpi,
                                           const PictureAspect& aspectOf, int bleed)
{
    std::vector<PlacedPhoto> placed;
    const CoverGeometry g = coverGeometry(settings, cover);
    const auto place = [&](CoverSide side, const QString& part) {
        const PhotoRef photo = sideOf(cover, side).photo;
        if (!photo)
            return;
        const CoverRect region = regionWithBleed(coverRegion(cover, g, side), g, bleed / dpi);
        QPainterPath clip;
        clip.addRect(coverPixelRect(region, dpi));
        // A picture whose aspect is unknown is left out.
        if (const auto aspect = aspectOf(*photo))
            placed.push_back({photo, 0, nullptr, part, coverPhotoPlacement(cover, side, region, *aspect, dpi), clip});
    };
    if (cover.backModeKind() != BackMode::Color)
        place(CoverSide::Back, QStringLiteral("back"));
    place(CoverSide::Front, QStringLiteral("front"));
    if (cover.logo) {
        if (const auto aspect = aspectOf(*cover.logo)) {
            // The logo is not clipped: its shape is the whole sheet.
            const QSize canvas = coverPixelSize(cover, settings, dpi);
            QPainterPath whole;
            whole.addRect(QRectF(-bleed, -bleed, canvas.width() + 2 * bleed, canvas.height() + 2 * bleed));
            placed.push_back(
                {cover.logo, 0, nullptr, QStringLiteral("logo"), logoPlacement(cover, g, canvas, *aspect, dpi), whole});
        }
    }
    return placed;
}

} // namespace quillory
