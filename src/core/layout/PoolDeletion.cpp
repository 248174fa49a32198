/*
 * Removes deleted photos from spreads by building changed copies, leaving the given list and its
 * frames as they were. spreadsWithoutPhotos matches photos by id and shares whatever it did not
 * touch, while spreadsWithoutAnyPhoto rebuilds every spread without looking at ids.
 */
#include "layout/PoolDeletion.h"

#include "layout/PageTemplates.h"
#include "document/RandomIds.h"

namespace quillory {

namespace {

bool shows(const PhotoRef& photo, const std::unordered_set<std::string>& ids)
{
    // An empty frame has no photo to match, so the null test must come before the id is read.
    return photo && ids.contains(photo->id);
}

// The page with the photos' frames emptied; `changed` tells whether any frame was.
SlotList pageWithoutPhotos(const SlotList& page, const std::unordered_set<std::string>& ids, bool& changed)
{
    SlotList result;
    result.reserve(page.size());
    for (const SlotRef& frame : page) {
        if (!shows(frame->image, ids)) {
            result.push_back(frame);
            continue;
        }
        // The frame may be shared with the old spread, so the photo is removed from a copy.
        auto emptied = std::make_shared<Slot>(*frame);
        emptied->image = nullptr;
        emptied->crop = Point{};
        result.push_back(std::move(emptied));
        changed = true;
    }
    return result;
}

SlotList emptyFullPage(char pageLetter)
{
    // The dereference relies on "full" staying in the template table.
    SlotList frames = templateContentFrames(*findPageTemplate("full"));
    for (SlotRef& frame : frames) {
        auto renamed = std::make_shared<Slot>(*frame);
        // The template gives every page the same frame id, so each frame gets a new one.
        renamed->id = newSlotId(pageLetter);
        frame = std::move(renamed);
    }
    return frames;
}

} // namespace

SpreadList spreadsWithoutPhotos(const SpreadList& spreads, const std::unordered_set<std::string>& photoIds)
{
    std::vector<SpreadRef> result;
    result.reserve(spreads.size());
    bool anyChanged = false;
    for (const SpreadRef& spread : spreads) {
        Spread changed = *spread;
        bool touched = false;
        if (spread->isCover()) {
            CoverFields& cover = changed.cover;
            if (shows(cover.backImage, photoIds)) {
                cover.backImage = nullptr;
                // With its photo gone the back must leave photo mode. Front photo and logo have no
                // such step.
                cover.setBackMode(BackMode::Color);
                touched = true;
            }
            if (shows(cover.frontImage, photoIds)) {
                cover.frontImage = nullptr;
                touched = true;
            }
            if (shows(cover.logo, photoIds)) {
                cover.logo = nullptr;
                touched = true;
            }
        } else {
            // Both calls share one flag that pageWithoutPhotos only ever sets, so a right page
            // without matches cannot undo a change on the left.
            changed.left = pageWithoutPhotos(spread->left, photoIds, touched);
            changed.right = pageWithoutPhotos(spread->right, photoIds, touched);
        }
        // An untouched spread keeps its old pointer and the copy is dropped.
        result.push_back(touched ? std::make_shared<const Spread>(std::move(changed)) : spread);
        anyChanged = anyChanged || touched;
    }
    // Returning the original list lets a caller see that nothing changed.
    return anyChanged ? SpreadList(std::move(result)) : spreads;
}

SpreadList spreadsWithoutAnyPhoto(const SpreadList& spreads)
{
    std::vector<SpreadRef> result;
    result.reserve(spreads.size());
    for (const SpreadRef& spread : spreads) {
        Spread changed = *spread;
        if (spread->isCover()) {
            // The back mode is left alone here, unlike in spreadsWithoutPhotos.
            changed.cover.backImage = nullptr;
            changed.cover.frontImage = nullptr;
            changed.cover.logo = nullptr;
        } else {
            changed.left = emptyFullPage('l');
            changed.right = emptyFullPage('r');
        }
        result.push_back(std::make_shared<const Spread>(std::move(changed)));
    }
    return SpreadList(std::move(result));
}

} // namespace quillory
