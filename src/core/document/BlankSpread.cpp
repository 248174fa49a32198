/*
 * Builds blank spreads with one photo-less frame per page. The album margin, held in layout units,
 * becomes percentages of the page width and height, since frame rectangles are stored that way.
 */
#include "document/BlankSpread.h"

#include "document/AlbumSize.h"
#include "document/RandomIds.h"

#include <algorithm>
#include <cmath>

namespace quillory {

double roundToTenth(double value)
{
    return std::floor(value * 10 + 0.5) / 10;
}

Spread makeSpread(const AlbumSettings* settings)
{
    Spread spread;
    spread.id = newItemId();
    const std::string background = settings ? settings->spreadBgOr() : "#ffffff";
    spread.bgLeft = background;
    spread.bgRight = background;

    Slot frame;
    if (settings) {
        const PageInches page = parseAlbumSize(settings->size);
        // A margin of 10 on the 400 unit width is 2.5 percent, giving x 2.5 and width 95.
        const double mX = settings->margin / kPageWidthUnits * 100;
        const double mY = settings->margin / pageHeightUnits(page) * 100;
        frame.x = roundToTenth(mX);
        frame.y = roundToTenth(mY);
        // Margins of half the page or more would leave no frame, so at least 1 percent remains.
        frame.w = roundToTenth(std::max(1.0, 100 - 2 * mX));
        frame.h = roundToTenth(std::max(1.0, 100 - 2 * mY));
    }
    auto leftFrame = std::make_shared<Slot>(frame);
    // Both pages copy one rectangle, but each frame needs its own id.
    leftFrame->id = newSlotId('l');
    auto rightFrame = std::make_shared<Slot>(frame);
    rightFrame->id = newSlotId('r');
    spread.left = {leftFrame};
    spread.right = {rightFrame};
    return spread;
}

SpreadRef makeSpreadRef(const AlbumSettings* settings)
{
    return std::make_shared<const Spread>(makeSpread(settings));
}

} // namespace quillory
