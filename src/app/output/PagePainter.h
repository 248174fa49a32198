#pragma once
// Composes a sheet of the album, an ordinary spread or the cover, in the order it prints,
// onto any painter at any scale. Where the pictures come from is the caller's: an output
// run draws decoded rows, the editors their pictures prepared for the screen and their
// cached layers. An editor adds its overlays at fixed points of the order (after the page
// backgrounds, after each frame, after the cover's spine band), so the page it shows is the
// page that prints, with its marks on top.

#include "cover/CoverGeometry.h"
#include "document/Album.h"
#include "layout/EditorSpacing.h"

#include <QColor>
#include <QRectF>
#include <QSize>

class QPainter;

namespace quillory {

// The cover's colour where the album names none (spine, and a back page in colour mode).
inline const QColor kDefaultCoverColour(0x1a, 0x1a, 0x1e);

// The part of the sheet being drawn: its trimmed size in canvas pixels, its pixels per inch,
// and the rows [top, bottom) this pass fills (a band, or the whole sheet). With `bleed` the
// sheet reaches that many pixels beyond the trim on every side (negative coordinates on the
// left and top); backgrounds and the photos of frames on the outer edges run into it.
struct PageSheet {
    QSize canvas;
    double dpi = 0;
    double top = 0;
    double bottom = 0;
    bool numbers = false; // photo number badges
    double bleed = 0;
};

// A frame as the painter meets it on a spread.
struct PageFrame {
    const Slot& slot;
    FrameKey key;
    QRectF rect;      // canvas pixels
    QRectF photoRect; // the rectangle its photo fills: `rect` carried into the bleed
    int number = 0;   // the photo's number as the badges count (from 1), 0 for an empty frame
    QColor page;      // the colour of the page it stands on
};

// The pictures and overlays of one pass.
class PageLayers {
public:
    virtual ~PageLayers() = default;

    // Pictures: the frame's photo within its shape; a cover side's photo (or what stands in
    // for a missing one); the back page's grain; the logo; the title block.
    virtual void drawFramePhoto(QPainter& painter, const PageFrame& frame) = 0;
    virtual void drawCoverPhoto(QPainter& painter, CoverSide side) = 0;
    virtual void drawGrain(QPainter& painter, const QRectF& back) = 0;
    virtual void drawLogo(QPainter& painter) = 0;
    virtual void drawTitle(QPainter& painter) = 0;

    // Whether a frame at `rect` needs drawing in this pass (an editor skips what is not exposed).
    virtual bool wantsFrame(const QRectF& rect) const;
    // A frame without a photo: a thin outline in print.
    virtual void drawEmptyFrame(QPainter& painter, const PageFrame& frame);

    // Overlays.
    virtual void afterBackgrounds(QPainter&) {}
    virtual void afterFrame(QPainter&, const PageFrame&) {}
    virtual void afterSpine(QPainter&) {}
};

// The page colours of a spread, white where none is set.
QColor leftPageColour(const Spread& spread);
QColor rightPageColour(const Spread& spread);

// An ordinary spread: both page colours, then every frame left page first, each with its
// number badge when asked for.
void paintSpreadPage(QPainter& painter, const Spread& spread, const PageSheet& sheet, PageLayers& layers);

// The cover sheet: the spine colour under everything, the back photo or colour with its
// grain, the front photo (over the spine when the spine matches the front), the spine band,
// the logo and the title block.
void paintCoverPage(QPainter& painter, const CoverFields& cover, const CoverGeometry& geometry, const PageSheet& sheet,
                    PageLayers& layers);

} // namespace quillory
