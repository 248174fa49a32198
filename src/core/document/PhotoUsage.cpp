/*
 * Tallies photo ids through one lambda that skips empty references. A cover spread counts only its
 * cover references, so slots on its pages are ignored; a photo placed twice gets the count 2.
 */
#include "document/PhotoUsage.h"

namespace quillory {

PhotoUsage photoUsage(const SpreadList& spreads)
{
    PhotoUsage usage;
    const auto count = [&](const PhotoRef& photo) {
        if (!photo)
            return;
        ++usage.counts[photo->id];
        usage.used.insert(photo->id);
    };
    for (const auto& spread : spreads) {
        if (spread->isCover()) {
            count(spread->cover.backImage);
            count(spread->cover.frontImage);
            count(spread->cover.logo);
            continue;
        }
        for (const auto& slot : spread->left)
            count(slot->image);
        for (const auto& slot : spread->right)
            count(slot->image);
    }
    return usage;
}

} // namespace quillory
