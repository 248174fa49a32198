/*
 * Turns a pointer movement into a common offset for the moving frames and, on release, into a new
 * spread. During the move frameMoveOffset gives the offset and movedFrame the shown position;
 * spreadWithFramesMoved then applies the offset to the spread and settleFramePages hands frames
 * across the crease. A frame's x is measured from its own page, so positions beyond the crease are
 * below 0 or above 100 until it is settled.
 */
#include "layout/FrameMove.h"

#include "document/BlankSpread.h"
#include "layout/SnapLines.h"
#include "layout/SpreadCanvas.h"

#include <algorithm>
#include <limits>

namespace quillory {
namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// Starts without limits; each moving frame narrows the range, so the tightest frame decides for
// the group.
struct OffsetLimits {
    double minDx = -kUnbounded;
    double maxDx = kUnbounded;
    double minDy = -kUnbounded;
    double maxDy = kUnbounded;
};

// The offsets that keep every moving frame inside the spread's outer margins (the crease is
// no limit: frames may reach across it).
OffsetLimits moveLimits(const Spread& spread, const FrameKeys& moving, const EditorSpacing& spacing)
{
    OffsetLimits limits;
    for (const FrameKey& key : moving) {
        const Slot& frame = *frameAtKey(spread, key);
        const bool onRight = key.side == PageSide::Right;
        // A right frame's x starts at the crease, so the left page lies at −100 … 0. With a margin
        // of 5, a left frame may span 5 … 195 and a right frame −95 … 95.
        const double minX = onRight ? spacing.mX - 100 : spacing.mX;
        const double maxRight = onRight ? 100 - spacing.mX : 200 - spacing.mX;
        limits.minDx = std::max(limits.minDx, minX - frame.x);
        limits.maxDx = std::min(limits.maxDx, maxRight - frame.x - frame.w);
        limits.minDy = std::max(limits.minDy, spacing.mY - frame.y);
        limits.maxDy = std::min(limits.maxDy, 100 - spacing.mY - frame.y - frame.h);
    }
    return limits;
}

// The lower limit wins when the limits cross (a frame larger than the room it has).
double limited(double value, double low, double high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

MoveOffset frameMoveOffset(const Spread& spread, const FrameKeys& moving, FrameKey lead, double dx, double dy,
                           const EditorSpacing& spacing)
{
    const OffsetLimits limits = moveLimits(spread, moving, spacing);
    MoveOffset offset;
    offset.dx = limited(dx, limits.minDx, limits.maxDx);
    offset.dy = limited(dy, limits.minDy, limits.maxDy);

    const Slot& leadFrame = *frameAtKey(spread, lead);
    // Snapping starts from the limited position, where the frame would really be shown. The shift
    // can push another moving frame over its margin, so the offset is limited once more
    // afterwards.
    const SnapShift snapX = snapSpan(leadFrame.x + offset.dx, leadFrame.w, snapLinesX(spread, lead.side, moving, spacing));
    const SnapShift snapY = snapSpan(leadFrame.y + offset.dy, leadFrame.h, snapLinesY(spread, lead.side, moving, spacing));
    offset.dx = limited(offset.dx + snapX.shift, limits.minDx, limits.maxDx);
    offset.dy = limited(offset.dy + snapY.shift, limits.minDy, limits.maxDy);
    offset.guideX = snapX.guide;
    offset.guideY = snapY.guide;
    return offset;
}

Slot movedFrame(const Slot& frame, double dx, double dy)
{
    Slot moved = frame;
    moved.x = roundToTenth(frame.x + dx);
    moved.y = roundToTenth(frame.y + dy);
    return moved;
}

SettledFrames settleFramePages(const Spread& spread, const FrameKeys& changed, bool roundX)
{
    // Where each changed frame ends up, at the same index as its key in `changed`. All landings
    // are worked out before a page is rebuilt, because rebuilding shifts the indices.
    struct Landing {
        PageSide side;
        SlotRef frame;
    };
    std::vector<Landing> landings;
    landings.reserve(changed.size());
    for (const FrameKey& key : changed) {
        const SlotRef& original = frameAtKey(spread, key);
        const Slot& frame = *original;
        PageSide side = key.side;
        double x = frame.x;
        // Tests the centre: a left frame with x = 80 and w = 50 has it at 105, so it moves right
        // with x = −20. A centre exactly on the crease stays where it is.
        if (key.side == PageSide::Left && frame.x > 100 - frame.w / 2) {
            side = PageSide::Right;
            x = frame.x - 100;
        } else if (key.side == PageSide::Right && frame.x + frame.w / 2 < 0) {
            side = PageSide::Left;
            x = frame.x + 100;
        }
        if (roundX)
            x = roundToTenth(x);
        // A frame that changes neither page nor x keeps its shared record, so comparing pointers
        // still shows it as unchanged.
        if (side == key.side && x == frame.x) {
            landings.push_back({side, original});
            continue;
        }
        auto settled = std::make_shared<Slot>(frame);
        settled->x = x;
        if (side != key.side)
            settled->id = reprefixSlotId(frame.id, side);
        landings.push_back({side, std::move(settled)});
    }

    // Pages are read from `spread` and written to `result`, so the second page is still looked up
    // by its old indices.
    SettledFrames result{spread, FrameKeys(changed.size())};
    for (PageSide side : kPageSides) {
        const SlotList& before = spread.page(side);
        SlotList after;
        after.reserve(before.size());
        for (int i = 0; i < static_cast<int>(before.size()); ++i) {
            // Finds the first match, so a key may appear in `changed` only once; a repeated one
            // would not get its place in `keys`.
            const auto it = std::find(changed.begin(), changed.end(), FrameKey{side, i});
            if (it == changed.end()) {
                after.push_back(before[i]);
                continue;
            }
            const std::size_t n = static_cast<std::size_t>(it - changed.begin());
            // Dropped here; the loop for arrivals adds it when the other page is built.
            if (landings[n].side != side)
                continue;
            result.keys[n] = {side, static_cast<int>(after.size())};
            after.push_back(landings[n].frame);
        }
        for (std::size_t n = 0; n < changed.size(); ++n) {
            if (changed[n].side == side || landings[n].side != side)
                continue;
            result.keys[n] = {side, static_cast<int>(after.size())};
            after.push_back(landings[n].frame);
        }
        result.spread.page(side) = std::move(after);
    }
    return result;
}

SettledFrames spreadWithFramesMoved(const Spread& spread, const FrameKeys& moving, double dx, double dy)
{
    Spread moved = spread;
    // Replacing keeps the indices, so the keys stay valid through the loop; settling comes last
    // because it can change them. Rounding again there removes the remainder of the page shift, as
    // 120.3 − 100 is not exactly 20.3 in binary.
    for (const FrameKey& key : moving)
        replaceFrameAtKey(moved, key, movedFrame(*frameAtKey(spread, key), dx, dy));
    return settleFramePages(moved, moving, true);
}

} // namespace quillory
