#pragma once
// How often each photo is placed across the spreads.

#include "document/Album.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace quillory {

struct PhotoUsage {
    std::unordered_map<std::string, int> counts; // photo id -> placements
    std::unordered_set<std::string> used;
};

// Covers count their back photo, front photo and logo; ordinary spreads every frame of the
// left page, then the right page.
PhotoUsage photoUsage(const SpreadList& spreads);

} // namespace quillory
