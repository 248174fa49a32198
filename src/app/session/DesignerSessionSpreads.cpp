// The spread shown: the active index after a change of the list.
#include "session/DesignerSession.h"

#include <algorithm>

namespace quillory {

void DesignerSession::showSpreadAt(int index)
{
    const int length = int(spreads().size());
    const int clamped = length == 0 ? 0 : std::clamp(index, 0, length - 1);
    const bool moved = clamped != activeIndex_;
    activeIndex_ = clamped;
    // Also when the index stays: the list around it has changed.
    layout_.closeLayoutPickerOfAnotherSpread();
    if (moved)
        Q_EMIT activeIndexChanged();
}

} // namespace quillory
