/*
 * Mirrors a spread by reflecting each frame on the 200-wide canvas and dealing it to the page
 * under its new centre, and makes the next hand-added empty frame.
 */
#include "layout/SpreadFlip.h"

#include "document/BlankSpread.h"
#include "document/RandomIds.h"
#include "layout/EditorSpacing.h"
#include "layout/SpreadCanvas.h"

#include <memory>

namespace quillory {

Spread flippedSpread(const Spread& spread)
{
    Spread flipped = spread;
    flipped.left.clear();
    flipped.right.clear();
    for (PageSide from : kPageSides) {
        for (const SlotRef& frame : spread.page(from)) {
            // A left-page frame at x 10 and 30 wide goes to 200 - 40 = 160; its centre, 175, puts
            // it on the right page at x 60.
            const double mirrored = 200 - (unifiedX(*frame, from) + frame->w);
            const PageSide to = mirrored + frame->w / 2 < 100 ? PageSide::Left : PageSide::Right;
            auto landed = std::make_shared<Slot>(*frame);
            landed->x = roundToTenth(to == PageSide::Right ? mirrored - 100 : mirrored);
            landed->id = reprefixSlotId(frame->id, to);
            flipped.page(to).push_back(std::move(landed));
        }
    }
    std::swap(flipped.bgLeft, flipped.bgRight);
    return flipped;
}

Slot newEmptyFrame(const SlotList& leftPage)
{
    // Staggers new frames so they don't hide each other: five frames give offset 4, hence x 32, y
    // 30.
    const double offset = static_cast<double>(leftPage.size() % 4) * 4;
    Slot frame;
    frame.id = newSlotId('l');
    frame.x = 28 + offset;
    frame.y = 26 + offset;
    frame.w = 36;
    frame.h = 44;
    frame.scale = 1;
    frame.crop = {0, 0};
    return frame;
}

} // namespace quillory
