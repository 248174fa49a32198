#pragma once
// Re-spacing the current spread when the album margin or gap changes. A slider drag keeps the
// spread list from before the drag, to record the whole drag as one undo step, and the
// arrangement of the spread at its start, so that every move re-spaces the same arrangement
// and rounding never builds up.

#include "document/Album.h"
#include "layout/Respacing.h"

#include <optional>
#include <string>

namespace quillory {

// A change of the margin or the gap, or both.
struct SpacingPatch {
    std::optional<double> margin;
    std::optional<double> gap;
    void applyTo(AlbumSettings& settings) const;
};

struct SpacingDrag {
    SpreadList before;
    // The arrangement of `spreadId` at the start; none when the drag began on the cover.
    std::optional<SpacingSnapshot> snapshot;
    std::string spreadId;

    // The snapshot when it belongs to `spread`.
    const SpacingSnapshot* snapshotFor(const Spread& spread) const;
};

// Remembers `present` and, for an ordinary spread, its arrangement under the spacing in
// force before the drag.
SpacingDrag beginSpacingDrag(const SpreadList& present, const SpreadRef& active, const AlbumSettings& settings);

// The spread laid out with the album's current spacing, from the snapshot when there is one,
// else from its own frames with their edges evened out.
SpreadRef respacedSpread(const Spread& spread, const AlbumSettings& settings, const SpacingSnapshot* snapshot);

} // namespace quillory
