#pragma once
// The cover's title block: the title, the event line and the date, set like a page of text in
// the preset's or the cover's own typeface with the preset's letter spacing (in points),
// capitals where the preset asks for them, with the blurred shadow. One layout serves the
// cover editor, the strip's pictures and every output, so what the editor shows is what prints.

#include "cover/CoverGeometry.h"
#include "cover/TitleMetrics.h"
#include "document/Album.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QSize>

#include <vector>

namespace quillory {

struct TitleLineShape {
    TitleLineKind kind = TitleLineKind::Title; // the field the line sets
    QPainterPath outline;                      // on the canvas, baseline placed
    double size = 0;                           // the line's type size in pixels
    double baseline = 0;                       // y of the baseline
    QRectF box;                                // the line box: 1.1 × the size high, as wide as the set text
};

struct TitleBlockLayout {
    std::vector<TitleLineShape> lines;
    QRectF box; // every line box with the gaps between them; centred on the anchor
};

// The block laid out on a canvas of `canvas` pixels drawn at `dpi`, at most `maxWidth` pixels
// wide: lines break between words, and a single word wider than that is set smaller to fit.
// Each line box is 1.1 × its size with the glyphs centred in it by their capitals (the middle
// of the capitals is the middle of the box); the event name follows the title 0.18 × T lower and the date 0.06 × T below that.
// The whole block is centred on the anchor and its lines aligned inside it.
TitleBlockLayout coverTitleLayout(const CoverFields& cover, QSize canvas, double dpi, double maxWidth);

// The widest the block may be on a cover drawn at `dpi`: 1.05 × the front page's width.
double coverTitleMaxWidth(const CoverGeometry& geometry, double dpi);

void drawCoverTitle(QPainter& painter, const TitleBlockLayout& layout, const CoverFields& cover, QSize canvas);
void drawCoverTitle(QPainter& painter, const CoverFields& cover, QSize canvas, double dpi, double maxWidth);

} // namespace quillory
