// The spread editor's frame changes: whole page lists, select all, flip, empty frames, the
// photo inside a frame, and the aspect correction of a decoded photo.
#include "session/DesignerSession.h"

#include "cover/CoverGeometry.h"
#include "document/PhotoRepointing.h"
#include "layout/FramePhotoOperations.h"
#include "layout/SpreadFlip.h"
#include "session/LayoutArrangement.h"

#include <algorithm>

namespace quillory {

namespace {

// Frames are compared by value: the editor hands back new records for frames it did not move.
bool sameFrame(const SlotRef& a, const SlotRef& b)
{
    // The same record, or two nulls, needs no field comparison.
    if (a == b)
        return true;
    // After the pointer test at most one side is null here, and a null never matches a record.
    if (!a || !b)
        return false;
    // Any Slot field left out of this list would let an edit to that field pass as no change, and
    // updateFrames would drop it. The image is compared as a reference, so another record of the
    // same photo counts as a change.
    return a->id == b->id && a->x == b->x && a->y == b->y && a->w == b->w && a->h == b->h && a->image == b->image
           && a->crop == b->crop && a->scale == b->scale && a->rotation == b->rotation && a->flipH == b->flipH
           && a->flipV == b->flipV && a->photoIndex == b->photoIndex && a->photoRatio == b->photoRatio
           && a->preserveAspect == b->preserveAspect && a->cropCost == b->cropCost;
}

// Order matters: the same frames in another sequence are a different page.
bool samePage(const SlotList& a, const SlotList& b)
{
    // The four-iterator form also checks the lengths, so a page that gained or lost a frame at its
    // end differs without reading past the shorter list.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameFrame);
}

// The current ordinary spread, or none (no album, or the cover).
SpreadRef ordinarySpread(const DesignerSession& session)
{
    // Holding the reference keeps the spread alive for the caller even when the session replaces
    // its list during the edit.
    const SpreadRef spread = session.activeSpread();
    return spread && !spread->isCover() ? spread : nullptr;
}

// Says whether an index names a frame on that page now. With three frames, 0 to 2 pass, while -1
// and 3 are refused.
bool hasFrame(const Spread& spread, bool rightPage, int index)
{
    // The size is cast to int so that a negative index is not turned into a huge unsigned number
    // by the comparison.
    return index >= 0 && index < static_cast<int>(spread.page(rightPage).size());
}

// One frame of the current spread replaced by `edit`'s answer, as a frame update.
template <class Edit>
void editFrame(DesignerSession& session, FrameKey key, Edit edit)
{
    const SpreadRef spread = ordinarySpread(session);
    // A key can outlive the frame it named, for instance after a removal, so it is checked against
    // the present page before it is used as an index.
    if (!spread || !hasFrame(*spread, key.rightPage, key.index))
        return;
    // The edit sees a const frame and returns a new one; an empty answer means nothing is to
    // change.
    const std::optional<Slot> changed = edit(*spread->page(key.rightPage)[static_cast<std::size_t>(key.index)]);
    if (!changed)
        return;
    // The page is a copy, and only the one entry gets a new record. The others keep theirs, so
    // samePage settles them by pointer.
    SlotList page = spread->page(key.rightPage);
    page[static_cast<std::size_t>(key.index)] = std::make_shared<const Slot>(*changed);
    // An answer equal to the old frame is still dropped by updateFrames, so a pan already at its
    // limit makes no new change.
    session.updateFrames(key.rightPage, page);
}

// Without an album this yields a default page size instead of reading missing settings; editFrame
// then finds no spread and does nothing.
PageInches pageOf(const std::optional<AlbumSettings>& settings)
{
    return settings ? parseAlbumSize(settings->size) : PageInches{};
}

} // namespace

// Replaces one page and hands on the other unchanged, so both forms of updateFrames share one
// check and one path into the history.
void DesignerSession::updateFrames(bool rightPage, const SlotList& frames)
{
    const SpreadRef spread = ordinarySpread(*this);
    if (!spread)
        return;
    // For the right page the arguments become the old left and the new frames; for the left page,
    // the new frames and the old right.
    updateFrames(rightPage ? spread->left : frames, rightPage ? frames : spread->right);
}

// Puts both pages in place as a single change of the active spread. The frame edits in this group,
// from editFrame to removeFrames, end here.
void DesignerSession::updateFrames(const SlotList& left, const SlotList& right)
{
    // Checked before the picker is closed, so a call on the cover or without an album leaves the
    // picker alone.
    if (!ordinarySpread(*this))
        return;
    closeLayoutPicker();
    changeActiveSpread([&](const Spread& spread) -> std::optional<Spread> {
        // Returning nothing keeps changeActiveSpread from recording a step when the editor hands
        // back equal frames.
        if (spread.isCover() || (samePage(spread.left, left) && samePage(spread.right, right)))
            return std::nullopt;
        Spread changed = spread;
        changed.left = left;
        changed.right = right;
        return changed;
    });
}

// Opens the layout picker with the photos of the whole spread; on the cover or without an album it
// closes the picker instead.
void DesignerSession::selectAllFrames()
{
    const SpreadRef spread = ordinarySpread(*this);
    if (!spread) {
        closeLayoutPicker();
        return;
    }
    openLayoutPicker(spreadPhotos(*spread));
}

void DesignerSession::flipSpread()
{
    // The cover is refused inside the edit, so changeActiveSpread reports false and no notice
    // appears.
    const bool flipped = changeActiveSpread([](const Spread& spread) -> std::optional<Spread> {
        if (spread.isCover())
            return std::nullopt;
        return flippedSpread(spread);
    });
    if (flipped)
        noticeBoard_.notify(QStringLiteral("Spread flipped"));
}

// Adds the frame to the end of the left page and returns its index there, or -1 when there is no
// ordinary spread. With two frames on the left, the new one is 2.
int DesignerSession::addEmptyFrame()
{
    const SpreadRef spread = ordinarySpread(*this);
    if (!spread)
        return -1;
    SlotList left = spread->left;
    // The new frame is worked out from the list as it stands before the append.
    left.push_back(std::make_shared<const Slot>(newEmptyFrame(left)));
    updateFrames(false, left);
    return static_cast<int>(left.size()) - 1;
}

// The keys are positions in the pages as they are now, so the kept frames are gathered in one
// pass. Erasing one by one would shift later indexes: removing 0 and 1 from three frames must
// leave the former 2. Repeated or out-of-range keys do no harm.
void DesignerSession::removeFrames(const std::vector<FrameKey>& frames)
{
    const SpreadRef spread = ordinarySpread(*this);
    if (!spread || frames.empty())
        return;
    SlotList left;
    SlotList right;
    for (bool rightPage : {false, true}) {
        const SlotList& page = spread->page(rightPage);
        SlotList& kept = rightPage ? right : left;
        for (int i = 0; i < static_cast<int>(page.size()); ++i)
            if (std::find(frames.begin(), frames.end(), FrameKey{rightPage, i}) == frames.end())
                kept.push_back(page[static_cast<std::size_t>(i)]);
    }
    // Both pages go in together, so a removal across the fold is one change.
    updateFrames(left, right);
}

void DesignerSession::zoomFramePhoto(FrameKey key, double delta)
{
    const PageInches page = pageOf(settings_);
    // The namespace is needed: inside this method the bare name finds the member, not the free
    // function. The free function's answer is passed on as it is, so it can decline the zoom by
    // returning nothing.
    editFrame(*this, key, [&](const Slot& frame) { return quillory::zoomFramePhoto(frame, delta, page); });
}

void DesignerSession::rotateFramePhoto(FrameKey key, double degrees)
{
    const PageInches page = pageOf(settings_);
    editFrame(*this, key,
              [&](const Slot& frame) { return std::optional<Slot>(quillory::rotateFramePhoto(frame, degrees, page)); });
}

void DesignerSession::flipFramePhoto(FrameKey key, bool horizontal)
{
    editFrame(*this, key, [&](const Slot& frame) { return std::optional<Slot>(quillory::flipFramePhoto(frame, horizontal)); });
}

// The requested crop is only a wish: it is set on a copy and then clamped for the frame and page
// size, so the stored crop can differ from the one passed in.
void DesignerSession::setFrameCrop(FrameKey key, Point crop)
{
    const PageInches page = pageOf(settings_);
    editFrame(*this, key, [&](const Slot& frame) {
        Slot panned = frame;
        panned.crop = crop;
        return std::optional<Slot>(reclampFrameCrop(panned, page));
    });
}

// The photo record takes the decoded aspect everywhere it is shown: in the pool and in every
// frame and cover side of the present list, without a history step. The frames holding it
// have their crops clamped again; when that moves a crop it is one undoable step, so undo
// gives back the earlier crops while the photo keeps its corrected aspect.
void DesignerSession::correctPhotoAspect(const QString& photoId, double decodedWidth, double decodedHeight)
{
    if (!hasAlbum())
        return;
    const std::string id = photoId.toStdString();
    // The record is looked for in the pool first, then in the frames, then on the covers, because
    // a spread can show a photo that the pool does not hold.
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
    // No value means there is nothing to correct, and the session is left untouched.
    const std::optional<double> aspect = correctedAspect(stored->aspectRatio, decodedWidth, decodedHeight);
    if (!aspect)
        return;
    // Photo records are shared by the pool, the frames and the history, so the correction goes
    // into a copy.
    auto corrected = std::make_shared<PoolPhoto>(*stored);
    corrected->aspectRatio = *aspect;
    const PhotoRef updated = corrected;

    std::vector<PhotoRef> pool = photos_.toVector();
    bool inPool = false;
    for (PhotoRef& photo : pool)
        if (photo && photo->id == id) {
            // Every pool entry with this id gets the new record, and the pool is announced only if
            // there was one.
            photo = updated;
            inPool = true;
        }
    if (inPool)
        setPhotos(PhotoList(std::move(pool)));

    const SpreadList repointed = repointPhotos(spreads(), PhotosById{{id, updated}});
    // This must come before the crops are changed: the present list with the new aspect and the
    // old crops is then what changeSpreads below steps away from, and so what undo returns to.
    setSpreadsLive(repointed);

    const PageInches page = pageOf(settings_);
    std::vector<SpreadRef> clamped = repointed.toVector();
    bool cropsMoved = false;
    for (SpreadRef& spread : clamped) {
        // A working copy; it replaces the shared spread only if a crop on it moved.
        Spread changed = *spread;
        bool spreadMoved = false;
        if (spread->isCover() && settings_) {
            // A cover side showing the photo is fitted to its region again.
            for (CoverSide side : {CoverSide::Back, CoverSide::Front}) {
                const bool back = side == CoverSide::Back;
                // Comparing references is enough, because repointing has just put this very record
                // wherever the photo is shown.
                if ((back ? changed.cover.backImage : changed.cover.frontImage) != updated)
                    continue;
                // Worked out anew for each side, since the front starts from the cover as the
                // back's refit left it.
                const CoverGeometry geometry = coverGeometry(*settings_, changed.cover);
                CoverFields refitted =
                    refitCoverPhoto(changed.cover, side, regionSize(coverRegion(changed.cover, geometry, side)));
                // A refit that leaves the crop as it was is discarded, so it does not count as a
                // moved crop.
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
                // The old record may still be held by the history, so the frame gets a new one
                // instead of being changed in place.
                frame = std::make_shared<const Slot>(std::move(reclamped));
                spreadMoved = true;
            }
        if (spreadMoved) {
            spread = std::make_shared<const Spread>(std::move(changed));
            cropsMoved = true;
        }
    }
    // Without this test every decoded photo with a corrected aspect would add an undo step, even
    // one that moves nothing.
    if (cropsMoved)
        changeSpreads(SpreadList(std::move(clamped)));
}

} // namespace quillory
