#pragma once
// What deleting photos from the pool does to the spreads. Unchanged spreads and frames are
// reused, so a deletion that touches no spread answers the very list it was given.

#include "document/Album.h"

#include <string>
#include <unordered_set>

namespace quillory {

// Every placement of the photos with these ids emptied: a cover's back photo (the back then
// shows its colour), front photo and logo; in ordinary spreads each frame showing one keeps
// its rectangle, zoom, rotation and flips, loses the photo and has its crop reset.
SpreadList spreadsWithoutPhotos(const SpreadList& spreads, const std::unordered_set<std::string>& photoIds);

// The spreads once the whole pool is gone: covers lose their back photo, front photo and logo
// (nothing else of the cover changes); each page of an ordinary spread becomes the one empty
// frame of the "full" page template, without margins, under a new frame id.
SpreadList spreadsWithoutAnyPhoto(const SpreadList& spreads);

} // namespace quillory
