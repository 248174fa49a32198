/*
 * These operations build new frames for a page and put them into a copy of the spread, so the
 * spread passed in stays as it was. Frames come either from a spaced template or from the
 * best-page layout, which is given the album's spacing and size. Covers, unknown templates and
 * frame indexes outside the page are refused with an empty answer before anything is built.
 */
#include "session/PageOperations.h"

#include "document/AlbumSize.h"
#include "document/RandomIds.h"
#include "layout/BestPageFrames.h"
#include "layout/FrameSpacing.h"
#include "layout/PageSpacing.h"
#include "layout/PageTemplates.h"

namespace quillory {

namespace {

char pageLetter(PageSide side)
{
    return side == PageSide::Right ? 'r' : 'l';
}

// The sign is tested before the cast, which would turn -1 into a very large index.
bool validIndex(const SlotList& frames, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < frames.size();
}

SlotList bestFramesFor(const std::vector<PhotoRef>& photos, const AlbumSettings& settings)
{
    return bestPageFrames(photos, pageSpacing(settings), parseAlbumSize(settings.size));
}

} // namespace

std::optional<Spread> spreadWithPageTemplate(const Spread& spread, PageSide side, std::string_view templateId,
                                             const AlbumSettings& settings)
{
    const PageTemplate* pageTemplate = findPageTemplate(templateId);
    if (spread.isCover() || !pageTemplate)
        return std::nullopt;
    const SlotList& current = spread.page(side);
    const SlotList spaced = applySpacing(templateContentFrames(*pageTemplate), pageSpacing(settings));
    SlotList frames;
    frames.reserve(spaced.size());
    for (std::size_t i = 0; i < spaced.size(); ++i) {
        auto frame = std::make_shared<Slot>(*spaced[i]);
        frame->id = newSlotId(pageLetter(side));
        // Photos are matched to frames by position, empty frames included. On a template of four
        // frames, a page of six frames keeps the first four images, and a page of two leaves the
        // last two frames empty.
        frame->image = i < current.size() ? current[i]->image : nullptr;
        // Adjustments made in the old frames do not carry over; framing starts afresh in the
        // template's shapes.
        frame->crop = {0, 0};
        frame->scale = 1;
        frame->rotation.reset();
        frame->flipH.reset();
        frame->flipV.reset();
        frames.push_back(std::move(frame));
    }
    Spread result = spread;
    result.page(side) = std::move(frames);
    return result;
}

std::optional<Spread> spreadWithPageReflowed(const Spread& spread, FrameKey frame, const AlbumSettings& settings)
{
    const PageSide side = frame.side;
    const int frameIndex = frame.index;
    const SlotList& current = spread.page(side);
    if (spread.isCover() || !validIndex(current, frameIndex))
        return std::nullopt;

    // The two lists grow together, so the position of a photo given to the layout is also the
    // position of its old frame in kept. Removing A from the frames A, empty, B, C leaves B at 0
    // and C at 1, and a laid-out frame with photo index 1 takes C's zoom.
    SlotList kept;
    std::vector<PhotoRef> photos;
    for (std::size_t i = 0; i < current.size(); ++i)
        if (static_cast<int>(i) != frameIndex && current[i]->image) {
            kept.push_back(current[i]);
            photos.push_back(current[i]->image);
        }

    SlotList frames;
    if (photos.empty()) {
        // The whole page, without margins: the page is ready for the next photo.
        auto blank = std::make_shared<Slot>();
        blank->id = newSlotId(pageLetter(side));
        frames.push_back(std::move(blank));
    } else {
        for (const SlotRef& laidOut : bestFramesFor(photos, settings)) {
            auto frame = std::make_shared<Slot>(*laidOut);
            // A frame without a photo index is treated as showing the first photo; an index beyond
            // the kept frames gives zoom 1.
            const auto index = static_cast<std::size_t>(frame->photoIndex.value_or(0));
            frame->scale = index < kept.size() ? kept[index]->scaleOr1() : 1.0;
            frames.push_back(std::move(frame));
        }
    }
    Spread result = spread;
    result.page(side) = std::move(frames);
    return result;
}

std::optional<Spread> spreadWithFramePhotoDropped(const Spread& spread, FrameKey source, PageSide target,
                                                  const AlbumSettings& settings)
{
    const int sourceIndex = source.index;
    const SlotList& sourcePage = spread.page(source.side);
    if (spread.isCover() || !validIndex(sourcePage, sourceIndex) || !sourcePage[sourceIndex]->image)
        return std::nullopt;

    Spread result = spread;
    const PhotoRef dragged = sourcePage[sourceIndex]->image;
    // The slot is shared with the original spread, so a changed copy replaces it in the result
    // only.
    auto emptied = std::make_shared<Slot>(*sourcePage[sourceIndex]);
    emptied->image = nullptr;
    emptied->crop = {0, 0};
    result.page(source.side)[static_cast<std::size_t>(sourceIndex)] = std::move(emptied);

    std::vector<PhotoRef> photos;
    // Read from the result, where the source frame is already empty. When A is dropped on its own
    // page of A, B, C, the photos are therefore B, C, A, with A moved to the end and not doubled.
    for (const SlotRef& frame : result.page(target))
        if (frame->image)
            photos.push_back(frame->image);
    photos.push_back(dragged);
    result.page(target) = bestFramesFor(photos, settings);
    return result;
}

} // namespace quillory
