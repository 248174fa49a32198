#pragma once
// The cover's title block: the title, the event line and the date, each in its size, set in
// the preset's or the cover's own typeface with the preset's letter spacing (in points),
// capitals where the preset asks for them, aligned on the anchor, with the blurred shadow.

#include "document/Album.h"

#include <QPainter>
#include <QPainterPath>
#include <QSize>

#include <vector>

namespace quillory {

struct TitleLineShape {
    QPainterPath outline; // on the canvas, baseline placed
    double size = 0;      // the line's type size in pixels
    double baseline = 0;  // y of the baseline
};

// The block's lines as outlines on a canvas of `canvas` pixels drawn at `dpi`: a running y
// starts at the block's top (anchor y − block height / 2); each line adds its size, sits on
// that baseline, then the gap of 0.22 × the title size follows.
std::vector<TitleLineShape> coverTitleShapes(const CoverFields& cover, QSize canvas, double dpi);

void drawCoverTitle(QPainter& painter, const CoverFields& cover, QSize canvas, double dpi);

} // namespace quillory
