/*
 * Turns one edit of the cover into a new spread value, leaving the given spread untouched. The
 * edits run through patchedCover, which hands a copy of the cover fields to a callback and answers
 * nothing when the copy comes out equal to the original. Zoom, rotation and crop pass through
 * adjustedCoverPhoto first, which works out the size of the side's region, since their result
 * depends on it. A callback can therefore refuse an edit simply by leaving its copy alone.
 */
#include "cover/CoverEdits.h"

#include "cover/CoverGeometry.h"
#include "document/StoredForm.h"

#include <memory>
#include <utility>

namespace quillory {

namespace {

// Photos count as the same when they are the same objects; every other field by its stored form,
// so fields added later are compared too.
bool sameCover(const Spread& spread, const CoverFields& cover)
{
    const CoverFields& old = spread.cover;
    if (old.backImage != cover.backImage || old.frontImage != cover.frontImage || old.logo != cover.logo)
        return false;
    // Differs from the original in its cover alone, so a difference between the two stored forms
    // can come from nothing else. A change that does not reach the stored form counts as no
    // change.
    Spread changed = spread;
    changed.cover = cover;
    return toStoredSpreads(SpreadList({std::make_shared<const Spread>(spread)}))
           == toStoredSpreads(SpreadList({std::make_shared<const Spread>(std::move(changed))}));
}

PhotoRef photoOf(const CoverFields& cover, CoverSide side)
{
    return side == CoverSide::Back ? cover.backImage : cover.frontImage;
}

void placeCoverPhoto(CoverFields& cover, CoverSide side, const PhotoRef& photo)
{
    // When the other side is empty the spine keeps the mode it had.
    const bool otherHasPhoto = photoOf(cover, side == CoverSide::Back ? CoverSide::Front : CoverSide::Back) != nullptr;
    if (side == CoverSide::Back) {
        cover.backImage = photo;
        // The old crop, zoom, rotation and flips were set for the photo being replaced, so the new
        // one starts from neutral values.
        cover.backCrop = Point{};
        cover.backScale = 1.0;
        cover.backRotation = 0.0;
        cover.backFlipH = false;
        cover.backFlipV = false;
        cover.setBackMode(BackMode::Photo);
    } else {
        cover.frontImage = photo;
        cover.frontCrop = Point{};
        cover.frontScale = 1.0;
        cover.frontRotation = 0.0;
        cover.frontFlipH = false;
        cover.frontFlipV = false;
    }
    if (otherHasPhoto)
        cover.setSpineMode(SpineMode::Front);
}

CoverRegion regionOf(const AlbumSettings& settings, const CoverFields& cover, CoverSide side)
{
    // Worked out from the fields being edited, because spine width and spine mode both change the
    // region. With 10 inch wide pages and the default spine, the front is 11.75 inches wide while
    // the spine follows it and 11 otherwise.
    return regionSize(coverRegion(cover, coverGeometry(settings, cover), side));
}

using CoverPhotoAdjustment = std::function<std::optional<CoverFields>(const CoverFields&, CoverRegion)>;

// Adjusts the photo of a side within the side's region; nothing when the side shows no photo.
std::optional<Spread> adjustedCoverPhoto(const Spread& spread, CoverSide side, const AlbumSettings& settings,
                                         const CoverPhotoAdjustment& adjust)
{
    return patchedCover(spread, [&](CoverFields& cover) {
        // Leaving the fields as they are makes patchedCover answer nothing. The test also spares
        // `adjust` a side without a photo.
        if (!photoOf(cover, side))
            return;
        if (std::optional<CoverFields> adjusted = adjust(cover, regionOf(settings, cover, side)))
            cover = std::move(*adjusted);
    });
}

} // namespace

std::optional<Spread> patchedCover(const Spread& spread, const std::function<void(CoverFields&)>& patch)
{
    // Tested before the patch runs, so a callback is never called for a spread that is no cover.
    if (!spread.isCover())
        return std::nullopt;
    CoverFields cover = spread.cover;
    patch(cover);
    if (sameCover(spread, cover))
        return std::nullopt;
    Spread changed = spread;
    changed.cover = std::move(cover);
    return changed;
}

std::optional<Spread> coverWithPhoto(const Spread& spread, CoverSide side, const PhotoRef& photo)
{
    // A null photo would otherwise empty the side and, on the back, still switch it to photo mode.
    // Removal goes through coverWithoutPhoto.
    if (!photo)
        return std::nullopt;
    return patchedCover(spread, [&](CoverFields& cover) { placeCoverPhoto(cover, side, photo); });
}

std::optional<Spread> coverWithDroppedPhotos(const Spread& spread, CoverSide side, const std::vector<PhotoRef>& photos)
{
    // front() below needs at least one element.
    if (photos.empty())
        return std::nullopt;
    return patchedCover(spread, [&](CoverFields& cover) {
        if (photos.size() == 1) {
            placeCoverPhoto(cover, side, photos.front());
            return;
        }
        // `side` plays no part from two photos on, and a third or later photo is ignored. The
        // front goes first, so the second call finds a photo there and sets the spine to follow
        // the front, even on a cover that was empty before.
        placeCoverPhoto(cover, CoverSide::Front, photos[0]);
        placeCoverPhoto(cover, CoverSide::Back, photos[1]);
    });
}

std::optional<Spread> coverWithoutPhoto(const Spread& spread, CoverSide side)
{
    // Crop, zoom, rotation and flips keep their stored values here; placeCoverPhoto resets them
    // when the side gets its next photo. The spine mode stays too.
    return patchedCover(spread, [side](CoverFields& cover) {
        if (side == CoverSide::Back) {
            cover.backImage = nullptr;
            cover.setBackMode(BackMode::Color);
        } else {
            cover.frontImage = nullptr;
        }
    });
}

std::optional<Spread> coverWithPhotosSwapped(const Spread& spread)
{
    return patchedCover(spread, [](CoverFields& cover) {
        // The adjustments must travel with their photo, so a per-side photo field added later
        // needs its own swap here.
        std::swap(cover.backImage, cover.frontImage);
        std::swap(cover.backCrop, cover.frontCrop);
        std::swap(cover.backScale, cover.frontScale);
        std::swap(cover.backRotation, cover.frontRotation);
        std::swap(cover.backFlipH, cover.frontFlipH);
        std::swap(cover.backFlipV, cover.frontFlipV);
        // The back may have been showing its colour, which would otherwise stay in place of the
        // photo it has just received.
        cover.setBackMode(BackMode::Photo);
    });
}

std::optional<Spread> coverWithLogo(const Spread& spread, const PhotoRef& logo)
{
    if (!logo)
        return std::nullopt;
    // Position and scale of the logo are kept, so a replacement appears where the old logo was.
    // Setting the same photo object again answers nothing.
    return patchedCover(spread, [&logo](CoverFields& cover) { cover.logo = logo; });
}

std::optional<Spread> coverWithoutLogo(const Spread& spread)
{
    return patchedCover(spread, [](CoverFields& cover) { cover.logo = nullptr; });
}

std::optional<Spread> coverWithPhotoZoomed(const Spread& spread, CoverSide side, double delta, const AlbumSettings& settings)
{
    return adjustedCoverPhoto(spread, side, settings, [&](const CoverFields& cover, CoverRegion region) {
        return zoomCoverPhoto(cover, side, delta, region);
    });
}

std::optional<Spread> coverWithPhotoRotated(const Spread& spread, CoverSide side, double degrees, const AlbumSettings& settings)
{
    return adjustedCoverPhoto(spread, side, settings, [&](const CoverFields& cover, CoverRegion region) {
        return std::optional(rotateCoverPhoto(cover, side, degrees, region));
    });
}

std::optional<Spread> coverWithPhotoFlipped(const Spread& spread, CoverSide side, bool horizontal)
{
    // Mirroring takes no region, so this skips adjustedCoverPhoto and makes the photo test itself.
    return patchedCover(spread, [&](CoverFields& cover) {
        if (photoOf(cover, side))
            cover = flipCoverPhoto(cover, side, horizontal);
    });
}

std::optional<Spread> coverWithPhotoCrop(const Spread& spread, CoverSide side, Point crop, const AlbumSettings& settings)
{
    return adjustedCoverPhoto(spread, side, settings, [&](const CoverFields& cover, CoverRegion region) {
        // The requested crop goes into a copy first, and refitCoverPhoto then fits that copy to
        // the region. The raw crop is therefore not what gets stored when the fit changes it.
        CoverFields panned = cover;
        (side == CoverSide::Back ? panned.backCrop : panned.frontCrop) = crop;
        return std::optional(refitCoverPhoto(panned, side, region));
    });
}

} // namespace quillory
