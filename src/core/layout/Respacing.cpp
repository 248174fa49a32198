/*
 * Lays a spread's frames out again for new margins and gaps. Frames are first normalised to an
 * arrangement free of the old spacing, then the new spacing is applied and the photo crops are
 * fitted to the resulting sizes. A spread crossing the crease goes through this as one canvas,
 * otherwise page by page. A snapshot replaces the normalising step, so repeated calls can start
 * from the same arrangement.
 */
#include "layout/Respacing.h"

#include "layout/FramePhotoOperations.h"
#include "layout/FrameSpacing.h"
#include "layout/SpacingClusters.h"

namespace quillory {

namespace {

// The frames a page keeps: those with a photo, or all of them when none has one.
SlotList framesToKeep(const SlotList& frames)
{
    SlotList withPhotos;
    for (const SlotRef& frame : frames)
        if (frame->image)
            withPhotos.push_back(frame);
    // A page with no photos at all keeps its empty frames, so its arrangement survives respacing.
    return withPhotos.empty() ? frames : withPhotos;
}

SlotList reclampCrops(const SlotList& frames, PageInches page)
{
    SlotList result;
    result.reserve(frames.size());
    for (const SlotRef& frame : frames) {
        // Without a photo there is no crop to fit, so the frame is shared as it is.
        if (!frame->image) {
            result.push_back(frame);
            continue;
        }
        result.push_back(std::make_shared<Slot>(reclampFrameCrop(*frame, page)));
    }
    return result;
}

} // namespace

SpacingSnapshot takeSpacingSnapshot(const Spread& spread, const PageSpacing& spacing)
{
    const double xTolerance = clusterTolerance(spacing.gX);
    const double yTolerance = clusterTolerance(spacing.gY);
    SpacingSnapshot snapshot;
    // Only one form is filled: the presence of `unified` later tells respaceSpread which one to
    // read.
    if (crossesCrease(spread)) {
        snapshot.unified = normaliseUnified(unifiedFrames(spread), xTolerance, yTolerance);
        return snapshot;
    }
    snapshot.left = normalisePage(framesToKeep(spread.left), xTolerance, yTolerance);
    snapshot.right = normalisePage(framesToKeep(spread.right), xTolerance, yTolerance);
    return snapshot;
}

Spread respaceSpread(const Spread& spread, const PageSpacing& spacing, PageInches page, const SpacingSnapshot* snapshot)
{
    if (spread.isCover())
        return spread;
    const double xTolerance = clusterTolerance(spacing.gX);
    const double yTolerance = clusterTolerance(spacing.gY);
    Spread result = spread;

    // A snapshot fixes the mode for the whole drag, whatever the spread passed in looks like by
    // then.
    const bool unifiedMode = snapshot ? snapshot->unified.has_value() : crossesCrease(spread);
    if (unifiedMode) {
        const UnifiedFrames frames =
            snapshot ? *snapshot->unified : normaliseUnified(unifiedFrames(spread), xTolerance, yTolerance);
        // With nothing to arrange on the canvas, the spread keeps its frames instead of being
        // emptied.
        if (frames.empty())
            return spread;
        const SpreadPages pages = applySpreadSpacing(frames, spacing);
        result.left = reclampCrops(pages.left, page);
        result.right = reclampCrops(pages.right, page);
        return result;
    }

    const auto respacePage = [&](const SlotList& frames, const SlotList* snapshotPage) {
        // This tests the current page, not the snapshot: a page that is empty now stays empty.
        if (frames.empty())
            return SlotList{};
        // The tolerances matter only without a snapshot, whose frames were already normalised with
        // those of its own spacing.
        const SlotList content = snapshotPage ? *snapshotPage : normalisePage(framesToKeep(frames), xTolerance, yTolerance);
        return reclampCrops(applySpacing(content, spacing), page);
    };
    result.left = respacePage(spread.left, snapshot ? &snapshot->left : nullptr);
    result.right = respacePage(spread.right, snapshot ? &snapshot->right : nullptr);
    return result;
}

} // namespace quillory
