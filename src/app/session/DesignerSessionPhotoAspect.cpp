// The aspect correction of a decoded photo, in the pool and in every frame and cover side.
#include "session/DesignerSession.h"

#include "cover/CoverGeometry.h"
#include "document/PhotoRepointing.h"
#include "layout/FramePhotoOperations.h"

#include <algorithm>

namespace quillory {

namespace {

PageInches pageOf(const std::optional<AlbumSettings>& settings)
{
    return settings ? parseAlbumSize(settings->size) : PageInches{};
}

} // namespace

// The photo record takes the decoded aspect everywhere it is shown: in the pool and in every
// frame and cover side of the present list, without a history step. The frames holding it
// have their crops clamped again; when that moves a crop it is one undoable step, so undo
// gives back the earlier crops while the photo keeps its corrected aspect.
void DesignerSession::correctPhotoAspect(const QString& photoId, double decodedWidth, double decodedHeight)
{
    if (!hasAlbum())
        return;
    const std::string id = photoId.toStdString();
    PhotoRef stored;
    for (const PhotoRef& photo : photos_)
        if (photo && photo->id == id)
            stored = photo;
    for (const SpreadRef& spread : spreads())
        for (const SlotList* page : {&spread->left, &spread->right})
            for (const SlotRef& frame : *page)
                if (!stored && frame->image && frame->image->id == id)
                    stored = frame->image;
    for (const SpreadRef& spread : spreads())
        for (const PhotoRef& photo : {spread->cover.backImage, spread->cover.frontImage})
            if (!stored && photo && photo->id == id)
                stored = photo;
    if (!stored)
        return;
    const std::optional<double> aspect = correctedAspect(stored->aspectRatio, decodedWidth, decodedHeight);
    if (!aspect)
        return;
    auto corrected = std::make_shared<PoolPhoto>(*stored);
    corrected->aspectRatio = *aspect;
    const PhotoRef updated = corrected;

    std::vector<PhotoRef> pool = photos_.toVector();
    bool inPool = false;
    for (PhotoRef& photo : pool)
        if (photo && photo->id == id) {
            photo = updated;
            inPool = true;
        }
    if (inPool)
        setPhotos(PhotoList(std::move(pool)));

    const SpreadList repointed = repointPhotos(spreads(), PhotosById{{id, updated}});
    setSpreadsLive(repointed);

    const PageInches page = pageOf(settings_);
    std::vector<SpreadRef> clamped = repointed.toVector();
    bool cropsMoved = false;
    for (SpreadRef& spread : clamped) {
        Spread changed = *spread;
        bool spreadMoved = false;
        if (spread->isCover() && settings_) {
            // A cover side showing the photo is fitted to its region again.
            for (CoverSide side : {CoverSide::Back, CoverSide::Front}) {
                const bool back = side == CoverSide::Back;
                if ((back ? changed.cover.backImage : changed.cover.frontImage) != updated)
                    continue;
                const CoverGeometry geometry = coverGeometry(*settings_, changed.cover);
                CoverFields refitted =
                    refitCoverPhoto(changed.cover, side, regionSize(coverRegion(changed.cover, geometry, side)));
                if ((back ? refitted.backCropOr() : refitted.frontCropOr())
                    == (back ? changed.cover.backCropOr() : changed.cover.frontCropOr()))
                    continue;
                changed.cover = std::move(refitted);
                spreadMoved = true;
            }
        }
        for (SlotList* frames : {&changed.left, &changed.right})
            for (SlotRef& frame : *frames) {
                if (frame->image != updated)
                    continue;
                Slot reclamped = reclampFrameCrop(*frame, page);
                if (reclamped.crop == frame->crop)
                    continue;
                frame = std::make_shared<const Slot>(std::move(reclamped));
                spreadMoved = true;
            }
        if (spreadMoved) {
            spread = std::make_shared<const Spread>(std::move(changed));
            cropsMoved = true;
        }
    }
    if (cropsMoved)
        changeSpreads(SpreadList(std::move(clamped)));
}

} // namespace quillory
