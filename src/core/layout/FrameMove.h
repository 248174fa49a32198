#pragma once
// Moving frames of a spread by pointer: the common offset of the moving frames (limited by
// the margins, the lead frame snapped), the frames as shown during the move, and the spread
// on release, where frames whose centre passed the crease change page.

#include "layout/EditorSpacing.h"

#include <optional>

namespace quillory {

struct MoveOffset {
    double dx = 0; // page percent
    double dy = 0;
    // Snap guides, in the lead frame's page percent (x may lie on the other page: < 0 or > 100).
    std::optional<double> guideX;
    std::optional<double> guideY;
};

// The offset for a pointer movement of (`dx`, `dy`) page percent since the press: limited so
// every moving frame stays inside the margins of the spread, the lead frame snapped at its
// moved place, limited again.
MoveOffset frameMoveOffset(const Spread& spread, const FrameKeys& moving, FrameKey lead, double dx, double dy,
                           const EditorSpacing& spacing);

// A frame as shown during a move: x + dx and y + dy, each rounded to one decimal, on its own
// page (x may leave 0 … 100).
Slot movedFrame(const Slot& frame, double dx, double dy);

// Frames that ended on the other page's side: a left frame whose centre lies right of the
// crease goes to the right page (x − 100) and vice versa, ids re-prefixed ("l-"/"r-"). Each
// page keeps its frames in place, drops those that left and appends those that arrived, in
// the order of `changed`. `keys` are the changed frames' places afterwards, in that order.
struct SettledFrames {
    Spread spread;
    FrameKeys keys;
};
SettledFrames settleFramePages(const Spread& spread, const FrameKeys& changed, bool roundX);

// The spread after a move by (dx, dy): moved frames, page change by centre, x rounded.
SettledFrames spreadWithFramesMoved(const Spread& spread, const FrameKeys& moving, double dx, double dy);

} // namespace quillory
