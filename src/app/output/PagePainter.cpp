/*
 * Paints a spread or a cover from back to front, filling plain colours itself and calling the
 * PageLayers object for pictures and overlays. Both paint functions first fill the full width,
 * bleed included, so gaps left by later layers show a page or spine colour. Nothing is kept
 * between calls: a sheet drawn in bands runs the whole sequence again for each band.
 */
#include "output/PagePainter.h"

#include "output/CoverPlacements.h"
#include "output/CssColor.h"
#include "output/NumberBadge.h"
#include "output/SpreadPlacements.h"

#include <QPainter>
#include <QPen>

namespace quillory {

namespace {

const QColor kEmptyFrameOutline(0xdd, 0xdd, 0xdd);

} // namespace

bool PageLayers::wantsFrame(const QRectF&) const
{
    return true;
}

void PageLayers::drawEmptyFrame(QPainter& painter, const PageFrame& frame)
{
    // The pen is centred on the rectangle's edge, so half its width falls inside the frame and
    // half outside.
    QPen outline(kEmptyFrameOutline, 2);
    outline.setJoinStyle(Qt::MiterJoin);
    painter.save();
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.rect);
    painter.restore();
}

QColor leftPageColour(const Spread& spread)
{
    return cssColorOr(spread.bgLeftOr(), Qt::white);
}

QColor rightPageColour(const Spread& spread)
{
    return cssColorOr(spread.bgRightOr(), Qt::white);
}

void paintSpreadPage(QPainter& painter, const Spread& spread, const PageSheet& sheet, PageLayers& layers)
{
    const QSize canvas = sheet.canvas;
    const double half = canvas.width() / 2.0;
    const double b = sheet.bleed;
    const QColor colours[2] = {leftPageColour(spread), rightPageColour(spread)};
    // The left colour under the whole canvas first, so the pixels the crease runs through
    // blend the two pages instead of showing what lay beneath.
    painter.fillRect(QRectF(-b, sheet.top, canvas.width() + 2 * b, sheet.bottom - sheet.top), colours[0]);
    // The width runs from the middle to the far bleed edge: a canvas 3000 wide with a bleed of 30
    // gives 1530 from 1500, ending at 3030.
    painter.fillRect(QRectF(half, sheet.top, half + b, sheet.bottom - sheet.top), colours[1]);
    layers.afterBackgrounds(painter);

    int counter = 0;
    for (const PageSide side : kPageSides) {
        const SlotList& page = spread.page(side);
        for (std::size_t i = 0; i < page.size(); ++i) {
            const Slot& slot = *page[i];
            const QRectF rect = framePixelRect(slot, side, canvas);
            // The negated comparisons also skip a NaN size. A frame skipped here takes no number.
            if (!(rect.width() > 0) || !(rect.height() > 0))
                continue;
            // The number is taken before wantsFrame is asked, so a photo keeps it when earlier
            // frames are left out of this pass. Photo, empty, photo gives 1, 0, 2.
            const PageFrame frame{slot,
                                  FrameKey{side, int(i)},
                                  rect,
                                  frameBleedRect(slot, side, canvas, b),
                                  slot.image ? ++counter : 0,
                                  colours[side == PageSide::Right ? 1 : 0]};
            if (!layers.wantsFrame(rect))
                continue;
            if (!slot.image) {
                layers.drawEmptyFrame(painter, frame);
                continue;
            }
            layers.drawFramePhoto(painter, frame);
            if (sheet.numbers)
                drawNumberBadge(painter, frame.number, rect.topLeft(), canvas.height());
            layers.afterFrame(painter, frame);
        }
    }
}

void paintCoverPage(QPainter& painter, const CoverFields& cover, const CoverGeometry& geometry, const PageSheet& sheet,
                    PageLayers& layers)
{
    const double d = sheet.dpi;
    const double b = sheet.bleed;
    const QColor spine = cssColorOr(cover.spineColorOr(), kDefaultCoverColour);
    painter.fillRect(QRectF(-b, sheet.top, sheet.canvas.width() + 2 * b, sheet.bottom - sheet.top), spine);

    // The bleed goes from pixels to inches, 36 at 300 dpi being 0.12, so the dpi must be above
    // zero.
    const QRectF back = coverPixelRect(regionWithBleed(geometry.back, geometry, b / d), d);
    if (cover.backModeKind() == BackMode::Color)
        painter.fillRect(back, cssColorOr(cover.backColorOr(), kDefaultCoverColour));
    else
        layers.drawCoverPhoto(painter, CoverSide::Back);
    if (cover.grainOr() > 0)
        layers.drawGrain(painter, back);

    layers.drawCoverPhoto(painter, CoverSide::Front);
    // This must follow the front photo, to cover any part of it that reaches the spine.
    if (cover.spineModeKind() != SpineMode::Front)
        painter.fillRect(coverPixelRect(regionWithBleed(geometry.spineRect, geometry, b / d), d), spine);
    layers.afterSpine(painter);
    layers.drawLogo(painter);
    layers.drawTitle(painter);
}

} // namespace quillory
