/*
 * Replaces photo references inside shared, immutable spreads by copying only what changes. Each
 * spread is copied, its slots and cover references are compared by pointer with the photo filed
 * under the same id, and the copy is kept only if something moved.
 */
#include "document/PhotoRepointing.h"

namespace quillory {

namespace {

// The photo now filed under the id of `photo`, when that is another object.
PhotoRef replacementFor(const PhotoRef& photo, const PhotosById& photos)
{
    if (!photo)
        return nullptr;
    const auto found = photos.find(photo->id);
    // The same object under the same id needs no work, so null means "keep the reference".
    return (found != photos.end() && found->second != photo) ? found->second : nullptr;
}

bool repointPage(SlotList& page, const PhotosById& photos)
{
    bool changed = false;
    for (SlotRef& slot : page) {
        if (PhotoRef replacement = replacementFor(slot->image, photos)) {
            // Slots are shared between spread copies, so the slot is cloned and the clone altered.
            auto copy = std::make_shared<Slot>(*slot);
            copy->image = std::move(replacement);
            slot = std::move(copy);
            changed = true;
        }
    }
    return changed;
}

bool repointCoverPhoto(PhotoRef& photo, const PhotosById& photos)
{
    if (PhotoRef replacement = replacementFor(photo, photos)) {
        photo = std::move(replacement);
        return true;
    }
    return false;
}

} // namespace

SpreadList repointPhotos(const SpreadList& spreads, const PhotosById& photos)
{
    std::vector<SpreadRef> out;
    out.reserve(spreads.size());
    bool anyChanged = false;
    for (const SpreadRef& spread : spreads) {
        Spread copy = *spread;
        bool changed = repointPage(copy.left, photos);
        // The call stands left of `||` so that short-circuiting cannot skip it once an earlier
        // part has changed.
        changed = repointPage(copy.right, photos) || changed;
        changed = repointCoverPhoto(copy.cover.backImage, photos) || changed;
        changed = repointCoverPhoto(copy.cover.frontImage, photos) || changed;
        changed = repointCoverPhoto(copy.cover.logo, photos) || changed;
        out.push_back(changed ? std::make_shared<const Spread>(std::move(copy)) : spread);
        anyChanged = anyChanged || changed;
    }
    return anyChanged ? SpreadList(std::move(out)) : spreads;
}

} // namespace quillory
