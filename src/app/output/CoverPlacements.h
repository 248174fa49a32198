#pragma once
// Where the cover's parts land on its canvas: the sheet's size at a resolution, the back and
// front photo regions in pixels, where their pictures and the logo are drawn.

#include "cover/CoverGeometry.h"
#include "output/SpreadPlacements.h"

namespace quillory {

// round(W × dpi) × round(H × dpi) of the cover's sheet.
QSize coverPixelSize(const CoverFields& cover, const AlbumSettings& settings, double dpi);

// A region of the sheet in canvas pixels (inches × dpi, not rounded).
QRectF coverPixelRect(const CoverRect& rect, double dpi);

// The side's photo filling `region` (inches) by the rotation-exact fit, for a picture of
// width / height `aspect`.
PhotoPlacement coverPhotoPlacement(const CoverFields& cover, CoverSide side, const CoverRect& region, double aspect, double dpi);

// The logo centred on its position, its longer side 0.32 × the back page's width × its
// scale, keeping the picture's aspect.
PhotoPlacement logoPlacement(const CoverFields& cover, const CoverGeometry& geometry, QSize canvas, double aspect, double dpi);

// A region of the sheet carried into the bleed: each edge on the sheet's edge moves out by
// `bleed` inches.
CoverRect regionWithBleed(const CoverRect& region, const CoverGeometry& geometry, double bleed);

// The cover's pictures in drawing order: the back photo (unless the back is a colour), the
// front photo and the logo, each when the run has a picture for it; photo regions on the
// sheet's edges carried into `bleed` pixels of bleed.
std::vector<PlacedPhoto> placedCoverPhotos(const CoverFields& cover, const AlbumSettings& settings, double dpi,
                                           const PictureAspect& aspectOf, int bleed = 0);

} // namespace quillory
