#pragma once
// Mirroring a whole spread and adding frames by hand.

#include "document/Album.h"

namespace quillory {

// Every frame mirrored across the spread's centre (photos are not mirrored), landing on the
// page its centre lies on with that page's id prefix; the backgrounds swap sides.
Spread flippedSpread(const Spread& spread);

// The "Frame" button's empty frame for a left page holding `leftPage`: 36 × 44 at 28 + o,
// 26 + o with o = (frames mod 4) × 4, id "l-" and a random number.
Slot newEmptyFrame(const SlotList& leftPage);

} // namespace quillory
