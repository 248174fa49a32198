/*
 * Lists the photos of a spread and rebuilds a spread from one layout proposal. spreadWithCandidate
 * runs framesOf once for each page against the same photo list, so a proposal must come with the
 * list, in the same order, that its photo indexes refer to. The dialog's two texts fill one
 * sentence with the same limit and count.
 */
#include "session/LayoutArrangement.h"

#include "document/RandomIds.h"
#include "layout/BestPageFrames.h"

namespace quillory {

QString TooManyPhotosDialog::richText() const
{
    return QStringLiteral("A spread can hold a maximum of <b>%1</b> photos. You tried to place %2. "
                          "Use fewer photos, or spread them across more pages.")
        .arg(limit)
        .arg(count);
}

QString TooManyPhotosDialog::plainText() const
{
    return QStringLiteral("A spread can hold a maximum of %1 photos. You tried to place %2. "
                          "Use fewer photos, or spread them across more pages.")
        .arg(limit)
        .arg(count);
}

std::vector<PhotoRef> spreadPhotos(const Spread& spread)
{
    std::vector<PhotoRef> photos;
    // A frame without an image adds nothing, and a photo placed in two frames is listed twice.
    for (const SlotList* page : {&spread.left, &spread.right})
        for (const SlotRef& frame : *page)
            if (frame->image)
                photos.push_back(frame->image);
    return photos;
}

namespace {

SlotList framesOf(const PageSlots& pageSlots, const std::vector<PhotoRef>& photos, char pageLetter)
{
    SlotList frames;
    frames.reserve(pageSlots.size());
    for (const CandidateSlot& slot : pageSlots) {
        auto frame = std::make_shared<Slot>(frameFromCandidateSlot(slot, photos));
        frame->id = newSlotId(pageLetter);
        frames.push_back(std::move(frame));
    }
    return frames;
}

} // namespace

Spread spreadWithCandidate(const Spread& spread, const std::vector<PhotoRef>& photos, const LayoutCandidate& candidate)
{
    // Copying first keeps the spread's id and backgrounds; only the two frame lists are replaced.
    Spread result = spread;
    result.left = framesOf(candidate.left, photos, 'l');
    result.right = framesOf(candidate.right, photos, 'r');
    return result;
}

} // namespace quillory
