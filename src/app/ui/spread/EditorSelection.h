#pragma once
// The frames selected in the spread editor, in the order they were selected: the last one
// names the selected photo. Entries are places ({page, index}) in the current spread, so
// they are pruned when the frames change.

#include "document/Album.h"
#include "layout/EditorSpacing.h"

#include <optional>

namespace quillory {

class EditorSelection {
public:
    const FrameKeys& keys() const { return keys_; }
    bool contains(FrameKey key) const;
    int size() const { return int(keys_.size()); }
    bool isEmpty() const { return keys_.empty(); }
    std::optional<FrameKey> single() const;
    std::optional<FrameKey> last() const;

    // Each answers whether the selection changed.
    bool set(FrameKeys keys);
    bool toggle(FrameKey key);
    bool clear() { return set({}); }
    // Drops the entries whose index no longer exists on their page.
    bool prune(const Spread& spread);

    // The photo of the most recently selected frame; none when it is empty or nothing is
    // selected.
    PhotoRef photo(const Spread& spread) const;

    // Every frame of both pages, left page first.
    static FrameKeys allFrames(const Spread& spread);
    // The frames holding a photo.
    static FrameKeys photoFrames(const Spread& spread);

private:
    FrameKeys keys_;
};

// The frame at `key`, or null when there is none.
const Slot* findFrame(const Spread& spread, FrameKey key);

} // namespace quillory
