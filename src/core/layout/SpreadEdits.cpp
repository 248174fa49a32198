/*
 * Answers each edit with a changed copy of the spread, or nullopt when there is nothing to record.
 * Removing frames, editing one frame and placing a photo end in spreadWithPages, which refuses the
 * cover and compares the pages by value; swapping photos and changing a background make their own
 * checks. Changed frames are new Slot objects, so the spread passed in keeps its old ones.
 */
#include "layout/SpreadEdits.h"

#include <algorithm>

namespace quillory {

namespace {

bool sameFrame(const SlotRef& a, const SlotRef& b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    // A Slot field left out of this comparison would make an edit to that field alone count as no
    // change, and spreadWithPages would drop the edit.
    return a->id == b->id && a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h && a->image == b->image
           && a->crop == b->crop && a->scale == b->scale && a->rotation == b->rotation && a->flipH == b->flipH
           && a->flipV == b->flipV && a->photoIndex == b->photoIndex && a->photoRatio == b->photoRatio
           && a->preserveAspect == b->preserveAspect && a->cropCost == b->cropCost;
}

} // namespace

bool samePage(const SlotList& a, const SlotList& b)
{
    // Order counts, and pages of different length are unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameFrame);
}

bool hasFrame(const Spread& spread, FrameKey key)
{
    return key.index >= 0 && key.index < static_cast<int>(spread.page(key.side).size());
}

std::optional<Spread> spreadWithPages(const Spread& spread, const SlotList& left, const SlotList& right)
{
    if (spread.isCover() || (samePage(spread.left, left) && samePage(spread.right, right)))
        return std::nullopt;
    Spread changed = spread;
    changed.left = left;
    changed.right = right;
    return changed;
}

std::optional<Spread> spreadWithoutFrames(const Spread& spread, const std::vector<FrameKey>& frames)
{
    // Only the two page lists of this spread are used; spreadWithPages takes the rest from the
    // original.
    Spread kept;
    for (PageSide side : kPageSides) {
        const SlotList& page = spread.page(side);
        // Keys refer to positions on the original page, so several frames can go at once without
        // shifting indexes. Keys that match no frame have no effect.
        for (int i = 0; i < static_cast<int>(page.size()); ++i)
            if (std::find(frames.begin(), frames.end(), FrameKey{side, i}) == frames.end())
                kept.page(side).push_back(page[static_cast<std::size_t>(i)]);
    }
    return spreadWithPages(spread, kept.left, kept.right);
}

std::optional<Spread> spreadWithFrameEdited(const Spread& spread, FrameKey key,
                                            const std::function<std::optional<Slot>(const Slot&)>& edit)
{
    // Must come before frameAtKey, whose result is dereferenced below.
    if (spread.isCover() || !hasFrame(spread, key))
        return std::nullopt;
    const std::optional<Slot> changed = edit(*frameAtKey(spread, key));
    if (!changed)
        return std::nullopt;
    Spread pages = spread;
    pages.page(key.side)[static_cast<std::size_t>(key.index)] = std::make_shared<const Slot>(*changed);
    // An edit that returns an equal frame ends as nullopt here.
    return spreadWithPages(spread, pages.left, pages.right);
}

std::optional<Spread> spreadWithPhotosSwapped(const Spread& spread, FrameKey a, FrameKey b)
{
    if (a == b || spread.isCover() || !hasFrame(spread, a) || !hasFrame(spread, b))
        return std::nullopt;
    const SlotRef& first = frameAtKey(spread, a);
    const SlotRef& second = frameAtKey(spread, b);
    Spread swapped = spread;
    // Both changed frames are built before either is put in, so each receives the other's original
    // photo.
    Slot firstChanged = *first;
    firstChanged.image = second->image;
    firstChanged.crop = {0, 0};
    Slot secondChanged = *second;
    secondChanged.image = first->image;
    secondChanged.crop = {0, 0};
    replaceFrameAtKey(swapped, a, std::move(firstChanged));
    replaceFrameAtKey(swapped, b, std::move(secondChanged));
    return swapped;
}

std::optional<Spread> spreadWithPhotoPlaced(const Spread& spread, FrameKey key, const PhotoRef& photo)
{
    // Rotation and flips stay as they were. Placing the photo a frame already shows, centred at
    // zoom 1, counts as no change.
    return spreadWithFrameEdited(spread, key, [&photo](const Slot& frame) {
        Slot filled = frame;
        filled.image = photo;
        filled.crop = {0, 0};
        filled.scale = 1.0;
        return std::optional<Slot>(std::move(filled));
    });
}

std::optional<Spread> spreadWithPageBackground(const Spread& spread, PageSide side, const std::string& colour)
{
    if (spread.isCover() || spread.background(side) == colour)
        return std::nullopt;
    Spread changed = spread;
    changed.background(side) = colour;
    return changed;
}

} // namespace quillory
