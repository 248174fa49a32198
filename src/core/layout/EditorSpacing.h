#pragma once
// The album's margin and gap as the spread editor measures them: percent of a page, with the
// full gap between two frames (the layout engine's PageSpacing holds half gaps).

#include "document/Album.h"
#include "document/AlbumSize.h"

#include <vector>

namespace quillory {

struct EditorSpacing {
    double mX = 0;   // margin, percent of the page width
    double mY = 0;   // margin, percent of the page height
    double gapX = 0; // full gap, percent of the page width
    double gapY = 0; // full gap, percent of the page height
};

EditorSpacing editorSpacing(PageInches page, double margin, double gap);
EditorSpacing editorSpacing(const AlbumSettings& settings);

// A frame of the current spread: its page and its index in that page's list.
struct FrameKey {
    PageSide side = PageSide::Left;
    int index = 0;
    friend bool operator==(const FrameKey&, const FrameKey&) = default;
};
using FrameKeys = std::vector<FrameKey>;

// The frame at `key`; the key must name an existing frame.
const SlotRef& frameAtKey(const Spread& spread, FrameKey key);
// The spread with the frame at `key` replaced; every other frame keeps its record.
void replaceFrameAtKey(Spread& spread, FrameKey key, Slot frame);
// A frame's left edge on the spread canvas 0 … 200 across (right-page x + 100).
double unifiedX(const Slot& frame, PageSide side);

} // namespace quillory
