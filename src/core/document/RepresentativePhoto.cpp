/*
 * Tries ever weaker choices and stops at the first hit: pickThumbId asks representativePhoto,
 * which looks through the covers, then the frames of ordinary spreads, then the pool, and returns
 * only the id.
 */
#include "document/RepresentativePhoto.h"

namespace quillory {

namespace {

PhotoRef firstPlacedPhoto(const SlotList& slots)
{
    for (const auto& slot : slots)
        if (slot->image)
            return slot->image;
    return nullptr;
}

PhotoRef representativePhoto(const SpreadList& spreads, const PhotoList& photos)
{
    for (const auto& spread : spreads) {
        if (!spread->isCover())
            continue;
        if (spread->cover.frontImage)
            return spread->cover.frontImage;
        if (spread->cover.backImage)
            return spread->cover.backImage;
    }
    // Needs its own pass: in a single loop, an ordinary spread listed before a cover would win
    // over the cover's photo.
    for (const auto& spread : spreads) {
        if (spread->isCover())
            continue;
        if (auto photo = firstPlacedPhoto(spread->left))
            return photo;
        if (auto photo = firstPlacedPhoto(spread->right))
            return photo;
    }
    return photos.empty() ? nullptr : photos.front();
}

} // namespace

std::optional<std::string> pickThumbId(const SpreadList& spreads, const PhotoList& photos)
{
    if (const PhotoRef photo = representativePhoto(spreads, photos))
        return photo->id;
    return std::nullopt;
}

} // namespace quillory
