#pragma once
// The photo that stands for an album in the recent projects list.

#include "document/Album.h"

#include <optional>
#include <string>

namespace quillory {

// The cover's front photo, else its back photo; else the first frame holding a photo, going
// through the ordinary spreads in order, left page before right; else the first pool photo;
// none for an album without photos.
std::optional<std::string> pickThumbId(const SpreadList& spreads, const PhotoList& photos);

} // namespace quillory
