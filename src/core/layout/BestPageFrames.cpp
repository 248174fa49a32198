/*
 * Turns the first layout from pageLayouts into frames with ids. Slots refer to photos by index, so
 * the layout call and frameFromCandidateSlot must get the same list in the same order.
 */
#include "layout/BestPageFrames.h"

#include "layout/LayoutPhoto.h"
#include "layout/PageLayouts.h"
#include "document/RandomIds.h"

namespace quillory {

Slot frameFromCandidateSlot(const CandidateSlot& slot, const std::vector<PhotoRef>& photos)
{
    Slot frame;
    frame.x = slot.x;
    frame.y = slot.y;
    frame.w = slot.w;
    frame.h = slot.h;
    frame.photoIndex = slot.photoIndex;
    frame.photoRatio = slot.photoRatio;
    frame.preserveAspect = slot.preserveAspect;
    frame.cropCost = slot.cropCost;
    // An index outside the list, negative included, leaves the frame without a photo but keeps its
    // rectangle.
    if (slot.photoIndex >= 0 && static_cast<std::size_t>(slot.photoIndex) < photos.size())
        frame.image = photos[static_cast<std::size_t>(slot.photoIndex)];
    frame.crop = {0, 0};
    frame.scale = 1;
    return frame;
}

SlotList bestPageFrames(const std::vector<PhotoRef>& photos, const std::optional<PageSpacing>& spacing, PageInches page)
{
    SlotList frames;
    const std::vector<PageSlots> layouts = pageLayouts(layoutPhotosOf(photos), {page, spacing});
    // Guards the front() call below, which is undefined on an empty list.
    if (layouts.empty())
        return frames;
    for (const CandidateSlot& slot : layouts.front()) {
        auto frame = std::make_shared<Slot>(frameFromCandidateSlot(slot, photos));
        // Set here because frameFromCandidateSlot assigns no id.
        frame->id = newReflowSlotId();
        frames.push_back(std::move(frame));
    }
    return frames;
}

} // namespace quillory
