#pragma once
// A blank ordinary spread: one empty frame per page.

#include "document/Album.h"

namespace quillory {

// Without settings each frame is the whole page; with settings it fills the page inside the
// album margin.
Spread makeSpread(const AlbumSettings* settings = nullptr);
SpreadRef makeSpreadRef(const AlbumSettings* settings = nullptr);

// Rounds to one decimal, halves up, as frame rectangles are stored.
double roundToTenth(double value);

} // namespace quillory
