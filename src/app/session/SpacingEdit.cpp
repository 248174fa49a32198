/*
 * Applies margin and gap changes to the album settings and re-spaces a spread, during a drag from
 * the arrangement captured when it began.
 */
#include "session/SpacingEdit.h"

#include "document/AlbumSize.h"
#include "layout/PageSpacing.h"

namespace quillory {

void SpacingPatch::applyTo(AlbumSettings& settings) const
{
    if (margin)
        settings.margin = *margin;
    if (gap)
        settings.gap = *gap;
}

// The pointer refers into this drag, so it stays valid only while the drag lives and keeps its
// snapshot; another spread's id gives null.
const SpacingSnapshot* SpacingDrag::snapshotFor(const Spread& spread) const
{
    return snapshot && spread.id == spreadId ? &*snapshot : nullptr;
}

SpacingDrag beginSpacingDrag(const SpreadList& present, const SpreadRef& active, const AlbumSettings& settings)
{
    SpacingDrag drag;
    drag.before = present;
    if (active && !active->isCover()) {
        drag.snapshot = takeSpacingSnapshot(*active, pageSpacing(settings));
        drag.spreadId = active->id;
    }
    return drag;
}

SpreadRef respacedSpread(const Spread& spread, const AlbumSettings& settings, const SpacingSnapshot* snapshot)
{
    return std::make_shared<const Spread>(respaceSpread(spread, pageSpacing(settings), parseAlbumSize(settings.size), snapshot));
}

} // namespace quillory
