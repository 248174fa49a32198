#pragma once
// Draws the cover sheet: the spine colour under everything, the back photo or colour with
// its grain, the front photo (over the spine when the spine matches the front), the spine
// band, the logo and the title block.

#include "document/Album.h"
#include "output/RenderPictures.h"
#include "output/SpreadRenderer.h"

#include <QPainter>
#include <QSize>

namespace quillory {

void drawCover(QPainter& painter, QSize canvas, const CoverFields& cover, const AlbumSettings& settings,
               const RenderOptions& options, const RenderPictures& pictures);

} // namespace quillory
