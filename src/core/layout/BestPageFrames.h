#pragma once
// Re-flowing one page: the photos laid out by the best single-page layout.

#include "layout/LayoutCandidate.h"
#include "layout/PageSpacing.h"

namespace quillory {

// Frames of the best layout of `photos` on one page, each holding its photo centred at zoom
// 1, with a fresh "slot-" id. No photos give no frames.
SlotList bestPageFrames(const std::vector<PhotoRef>& photos, const std::optional<PageSpacing>& spacing, PageInches page);

// A frame made from a layout slot: the rectangle and the slot's layout fields, the photo at
// its index, crop centred, zoom 1; the id is left to the caller.
Slot frameFromCandidateSlot(const CandidateSlot& slot, const std::vector<PhotoRef>& photos);

} // namespace quillory
