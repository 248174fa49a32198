#pragma once
// Draws the cover sheet: the spine colour under everything, the back photo or colour with
// its grain, the front photo (over the spine when the spine matches the front), the spine
// band, the logo and the title block.

#include "document/Album.h"
#include "output/SpreadPictures.h"
#include "output/SpreadRenderer.h"

#include <QPainter>
#include <QSize>

namespace quillory {

// Draws the sheet's rows [top, bottom) with `painter`, in the sheet's coordinates. `grain`
// is the cover's noise tile, made once for the whole sheet.
void paintCover(QPainter& painter, QSize canvas, double top, double bottom, const CoverFields& cover,
                const AlbumSettings& settings, const RenderOptions& options, const SpreadPictures& pictures,
                const QImage& grain);

} // namespace quillory
