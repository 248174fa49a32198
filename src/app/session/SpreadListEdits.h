#pragma once
// The spread strip's edits of the spread list: select, add, add the cover, duplicate, move,
// reorder and delete. Each change of the list is one undoable step of the session; the
// active index follows the changed item. Selecting a spread also closes the layout picker.

namespace quillory {

class DesignerSession;
struct Spread;

class SpreadListEdits {
public:
    explicit SpreadListEdits(DesignerSession& session)
        : session_(session)
    {
    }

    void selectSpread(int index);
    void addSpread();
    // Only while the list does not begin with a cover; then the notice "Cover added".
    void addCover();
    // Ordinary spreads only: the copy follows its source with new ids; "Spread duplicated".
    void duplicateSpread(int index);
    // Ordinary spreads only; `step` is -1 or +1 and never passes the cover or the list's end.
    void moveSpread(int index, int step);
    // The cover stays first: a move onto it lands at 1, and the cover itself is never moved.
    void reorderSpread(int from, int to);
    // Never the last remaining item; the active index becomes the item before. Deleting an item
    // that holds photos shows "Spread deleted" (or "Cover deleted") with "Undo", which brings
    // the item back.
    void deleteSpread(int index);

private:
    DesignerSession& session_;
};

} // namespace quillory
