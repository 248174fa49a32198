#pragma once
// Which strip item the pointer is over, for that item's buttons. When the items move beneath a
// pointer that stands still (a spread deleted, moved or scrolled away), the item arriving under
// it gets no buttons until the pointer moves further than a double click may wander: otherwise
// the second click of a double click on "✕" would delete the next spread too.

#include <QPoint>

#include <string>

namespace quillory {

class StripHover {
public:
    // `stillDistance`: how far (in pixels, Manhattan) the pointer may go and still count as
    // standing still; the platform's double-click distance.
    explicit StripHover(int stillDistance);

    // The pointer moved to `at` (viewport coordinates) over item `row` showing spread `spreadId`
    // (-1 and empty over no item). Answer: whether the item with buttons changed.
    bool pointerMoved(QPoint at, int row, const std::string& spreadId);
    bool pointerLeft();
    // The items moved beneath the pointer, which is now over `row` / `spreadId`.
    bool itemsMoved(int row, const std::string& spreadId);

    bool isInside() const { return inside_; }
    QPoint pointer() const { return pointer_; }
    // The item whose buttons show, or -1.
    int row() const { return waiting_ ? -1 : row_; }

private:
    int stillDistance_;
    bool inside_ = false;
    QPoint pointer_;
    int row_ = -1;
    std::string spreadId_;
    // Set when an item arrived under the still pointer: where the pointer stood then.
    bool waiting_ = false;
    QPoint stillAt_;
};

} // namespace quillory
