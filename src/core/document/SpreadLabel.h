#pragma once
// The name a spread goes by wherever the user sees it: the strip, the print check and the
// notices all call the same spread by the same name.

#include <string>

namespace quillory {

// "Cover" for the cover (always first when the album has one), else "Spread " and the
// spread's number among the ordinary spreads, counted from 1. `index` is the spread's place
// in the album's spread list; `coverFirst` tells whether that list begins with a cover.
std::string spreadLabel(int index, bool coverFirst);

} // namespace quillory
