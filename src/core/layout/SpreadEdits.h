#pragma once
// The spread editor's rules over one ordinary spread: both pages replaced, frames removed or
// added, one frame changed, two frames' photos swapped, a page background. Each answers the
// changed spread, or none when the spread is the cover, a frame is missing or nothing would
// change (the caller then records no step).

#include "document/Album.h"
#include "layout/EditorSpacing.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillory {

// Frames are compared by value: an editor hands back new records for frames it did not move.
bool samePage(const SlotList& a, const SlotList& b);
bool hasFrame(const Spread& spread, FrameKey key);

std::optional<Spread> spreadWithPages(const Spread& spread, const SlotList& left, const SlotList& right);
std::optional<Spread> spreadWithoutFrames(const Spread& spread, const std::vector<FrameKey>& frames);
// One frame of `spread` replaced by `edit`'s answer (none: no change).
std::optional<Spread> spreadWithFrameEdited(const Spread& spread, FrameKey key,
                                            const std::function<std::optional<Slot>(const Slot&)>& edit);
// Each frame keeps its rectangle, zoom, rotation and flips; only the photos change places,
// their crops centred.
std::optional<Spread> spreadWithPhotosSwapped(const Spread& spread, FrameKey a, FrameKey b);
// The photo in the frame, centred at zoom 1.
std::optional<Spread> spreadWithPhotoPlaced(const Spread& spread, FrameKey key, const PhotoRef& photo);
// The page's background text (`bgLeft` or `bgRight`); the same text again is no change.
std::optional<Spread> spreadWithPageBackground(const Spread& spread, PageSide side, const std::string& colour);

} // namespace quillory
