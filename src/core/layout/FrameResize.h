#pragma once
// Resizing frames by their eight handles: one frame (edges snapped, at least 8 percent of the
// page each way) or a group of frames inside their bounding box, whose inner gaps become
// exactly the album gap while the frames share the rest.

#include "layout/EditorSpacing.h"

#include <optional>
#include <string_view>

namespace quillory {

enum class ResizeHandle { NW, N, NE, E, SE, S, SW, W };
inline constexpr ResizeHandle kResizeHandles[] = {ResizeHandle::NW, ResizeHandle::N, ResizeHandle::NE, ResizeHandle::E,
                                                  ResizeHandle::SE, ResizeHandle::S, ResizeHandle::SW, ResizeHandle::W};
std::string_view handleName(ResizeHandle handle); // "nw", "n", …
bool movesLeft(ResizeHandle handle);
bool movesRight(ResizeHandle handle);
bool movesTop(ResizeHandle handle);
bool movesBottom(ResizeHandle handle);

inline constexpr double kMinFramePercent = 8;
inline constexpr double kMinGroupBoxPercent = 6;
inline constexpr double kMinGroupFramePercent = 1.5;

struct FrameResizeResult {
    Slot frame;                   // on its own page (x may leave 0 … 100), crop clamped again
    std::optional<double> guideX; // page percent of the frame's page
    std::optional<double> guideY;
};
// The frame at `key` as it was at the press, resized by a pointer movement of (dx, dy) page
// percent since the press.
FrameResizeResult resizeFrame(const Spread& spread, FrameKey key, ResizeHandle handle, double dx, double dy,
                              const EditorSpacing& spacing, PageInches page);

// Spread percent: 0 … 100 across the whole spread (left x / 2, right 50 + x / 2), 0 … 100 down.
struct SpreadBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};
SpreadBox selectionBox(const Spread& spread, const FrameKeys& selected);

struct GroupResizeResult {
    Spread spread; // the selected frames mapped into the new box, pages not yet settled
    SpreadBox box;
    std::optional<double> guideX; // spread percent
    std::optional<double> guideY;
};
// The selected frames as they were at the press, their box resized by a pointer movement of
// (dx, dy) spread percent since the press. Release: settleFramePages(…, roundX = false).
GroupResizeResult resizeGroup(const Spread& spread, const FrameKeys& selected, ResizeHandle handle, double dx, double dy,
                              const EditorSpacing& spacing, PageInches page);

// One axis of the gap-keeping map: frames as [start, end] with their extent on the other axis.
struct AxisFrame {
    double start = 0;
    double end = 0;
    double crossStart = 0;
    double crossEnd = 0;
};
struct AxisInterval {
    double start = 0;
    double end = 0;
};
// The gaps between neighbouring frames no wider than max(4·gap, 3), close ones joined.
std::vector<AxisInterval> detectGaps(const std::vector<AxisFrame>& frames, double gap);
// Maps frames from [a0, a1] to [b0, b1]: every detected gap becomes exactly `gap`, the frames
// share the rest in proportion. Answers each frame's new [start, end].
std::vector<AxisInterval> gapKeepingMap(const std::vector<AxisFrame>& frames, AxisInterval from, AxisInterval to, double gap);

} // namespace quillory
