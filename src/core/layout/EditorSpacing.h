#pragma once
// The album's margin and gap as the spread editor measures them: percent of a page, with the
// full gap between two frames (the layout engine's PageSpacing holds half gaps).

#include "document/Album.h"
#include "document/AlbumSize.h"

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
    bool rightPage = false;
    int index = 0;
    friend bool operator==(const FrameKey&, const FrameKey&) = default;
};
using FrameKeys = std::vector<FrameKey>;

} // namespace quillory
