#include "layout/SpreadFlip.h"

#include "document/BlankSpread.h"
#include "document/RandomIds.h"
#include "layout/SpreadCanvas.h"

#include <memory>

namespace quillory {

Spread flippedSpread(const Spread& spread)
{
    Spread flipped = spread;
    flipped.left.clear();
    flipped.right.clear();
    for (bool fromRight : {false, true}) {
        for (const SlotRef& frame : spread.page(fromRight)) {
            const double u = fromRight ? 100 + frame->x : frame->x;
            const double mirrored = 200 - (u + frame->w);
            const bool toRight = !(mirrored + frame->w / 2 < 100);
            auto landed = std::make_shared<Slot>(*frame);
            landed->x = roundToTenth(toRight ? mirrored - 100 : mirrored);
            landed->id = reprefixSlotId(frame->id, toRight);
            (toRight ? flipped.right : flipped.left).push_back(std::move(landed));
        }
    }
    std::swap(flipped.bgLeft, flipped.bgRight);
    return flipped;
}

Slot newEmptyFrame(const SlotList& leftPage)
{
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
