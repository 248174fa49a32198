#include "ui/strip/StripHover.h"

namespace quillory {

StripHover::StripHover(int stillDistance)
    : stillDistance_(stillDistance)
{
}

bool StripHover::pointerMoved(QPoint at, int row, const std::string& spreadId)
{
    const int before = this->row();
    pointer_ = at;
    inside_ = true;
    if (waiting_ && (at - stillAt_).manhattanLength() <= stillDistance_)
        return false;
    waiting_ = false;
    row_ = row;
    spreadId_ = spreadId;
    return this->row() != before;
}

bool StripHover::pointerLeft()
{
    const int before = row();
    // A wait goes on: hiding the button under a still pointer may tell the viewport the pointer
    // left, and coming back to the same spot is no move.
    inside_ = false;
    row_ = -1;
    spreadId_.clear();
    return before != -1;
}

bool StripHover::itemsMoved(int row, const std::string& spreadId)
{
    if (!inside_)
        return false;
    const int before = this->row();
    if (spreadId != spreadId_) {
        // Another item (or none) slid under the pointer.
        waiting_ = true;
        stillAt_ = pointer_;
        spreadId_ = spreadId;
    }
    row_ = row;
    return this->row() != before;
}

} // namespace quillory
