#pragma once
// A freshly added cover ("Add Cover"): no photos, the neutral colours, the Cinzel preset, the
// logo on the back page's centre and the album's name as the title low on the front page.

#include "document/Album.h"

namespace quillory {

// Where a new cover's title block sits: this fraction of the front page's height from its top.
inline constexpr double kNewCoverTitleHeight = 0.68;
// Back and spine colour of a new cover, and of a cover whose theme was cleared.
inline constexpr const char* kNeutralCoverColour = "#1a1a1e";

Spread makeCover(const AlbumSettings& settings);

} // namespace quillory
