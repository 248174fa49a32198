/*
 * Edits the spread list by copying: an edit checks the current list, builds a new vector of shared
 * spread references, passes it to the session with changeSpreads and then shows the affected
 * position. That order matters, because showSpreadAt is given an index into the new list. Two
 * small checks, for a cover in front and for an ordinary spread at an index, keep the cover first.
 * Deleting a spread with photos also leaves a notice whose callback can put it back later.
 */
#include "session/SpreadListEdits.h"

#include "cover/NewCover.h"
#include "document/BlankSpread.h"
#include "document/PhotoUsage.h"
#include "document/RandomIds.h"
#include "session/DesignerSession.h"

#include <algorithm>

namespace quillory {

namespace {

bool beginsWithCover(const SpreadList& spreads)
{
    return !spreads.empty() && spreads.front() && spreads.front()->isCover();
}

// Covers the range check too, so callers can pass an index straight from outside: negative, past
// the end, an empty entry and the cover all answer false.
bool isOrdinaryAt(const SpreadList& spreads, int index)
{
    return index >= 0 && index < int(spreads.size()) && spreads[index] && !spreads[index]->isCover();
}

// Copies each frame into a new Slot instead of sharing it, because the copy needs its own slot
// ids; the prefix 'r' or 'l' follows the page side.
SpreadRef duplicated(const Spread& source)
{
    auto copy = std::make_shared<Spread>();
    copy->id = newItemId();
    copy->bgLeft = source.bgLeftOr();
    copy->bgRight = source.bgRightOr();
    for (const PageSide side : kPageSides) {
        SlotList& frames = copy->page(side);
        for (const SlotRef& frame : source.page(side)) {
            auto slot = std::make_shared<Slot>(*frame);
            slot->id = newSlotId(side == PageSide::Right ? 'r' : 'l');
            frames.push_back(std::move(slot));
        }
    }
    return copy;
}

// `to` is the final index, counted after the removal. With [C, A, B, D], from 1 and to 3, erasing
// gives [C, B, D] and inserting at 3 gives [C, B, D, A]. Both indexes must already be in range.
SpreadList moved(const SpreadList& spreads, int from, int to)
{
    std::vector<SpreadRef> items = spreads.toVector();
    SpreadRef item = items[from];
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, std::move(item));
    return SpreadList(std::move(items));
}

// "Undo" of a deleted spread: the step is undone while nothing else has changed the list
// since; otherwise the spread goes back to its place as a step of its own.
void restoreDeletedSpread(DesignerSession& session, const SpreadRef& spread, int index, const SpreadList& afterDeletion)
{
    if (!session.hasAlbum())
        return;
    if (session.spreads().isSameAs(afterDeletion)) {
        session.undo();
        session.showSpreadAt(index);
        return;
    }
    const SpreadList& list = session.spreads();
    // The spread may have come back by another way, such as the session's own undo; inserting it
    // again would put the same id in the list twice.
    const bool present = std::any_of(list.begin(), list.end(), [&](const SpreadRef& s) { return s->id == spread->id; });
    // A cover comes back only to an album without one, and only in front.
    if (present || (spread->isCover() && beginsWithCover(list)))
        return;
    // The list may have shrunk since the deletion: index 5 in a list of 3 becomes 3, the end. The
    // lower bound never exceeds the upper one, since a list that begins with a cover has at least
    // one item.
    const int at = spread->isCover() ? 0 : std::clamp(index, beginsWithCover(list) ? 1 : 0, int(list.size()));
    std::vector<SpreadRef> items = list.toVector();
    items.insert(items.begin() + at, spread);
    session.changeSpreads(SpreadList(std::move(items)));
    session.showSpreadAt(at);
}

} // namespace

void SpreadListEdits::selectSpread(int index)
{
    session_.setActiveIndex(index);
}

void SpreadListEdits::addSpread()
{
    if (!session_.hasAlbum())
        return;
    std::vector<SpreadRef> items = session_.spreads().toVector();
    items.push_back(makeSpreadRef(&*session_.settings()));
    session_.changeSpreads(SpreadList(std::move(items)));
    session_.showSpreadAt(int(session_.spreads().size()) - 1);
}

void SpreadListEdits::addCover()
{
    if (!session_.hasAlbum() || beginsWithCover(session_.spreads()))
        return;
    std::vector<SpreadRef> items = session_.spreads().toVector();
    items.insert(items.begin(), std::make_shared<const Spread>(makeCover(*session_.settings())));
    session_.changeSpreads(SpreadList(std::move(items)));
    session_.showSpreadAt(0);
    session_.noticeBoard().notify(QStringLiteral("Cover added"), NoticeKind::Success);
}

void SpreadListEdits::duplicateSpread(int index)
{
    if (!isOrdinaryAt(session_.spreads(), index))
        return;
    std::vector<SpreadRef> items = session_.spreads().toVector();
    items.insert(items.begin() + index + 1, duplicated(*items[index]));
    session_.changeSpreads(SpreadList(std::move(items)));
    session_.showSpreadAt(index + 1);
    session_.noticeBoard().notify(QStringLiteral("Spread duplicated"), NoticeKind::Success);
}

void SpreadListEdits::moveSpread(int index, int step)
{
    const SpreadList& list = session_.spreads();
    if (!isOrdinaryAt(list, index) || (step != -1 && step != 1))
        return;
    const int target = index + step;
    // With a cover in front, the spread at 1 cannot move to 0; without one, 0 is an ordinary
    // place.
    const int lowest = beginsWithCover(list) ? 1 : 0;
    if (target < lowest || target >= int(list.size()))
        return;
    session_.changeSpreads(moved(list, index, target));
    session_.showSpreadAt(target);
}

void SpreadListEdits::reorderSpread(int from, int to)
{
    const SpreadList& list = session_.spreads();
    const int length = int(list.size());
    // Only ordinary spreads move: taking the cover away from the front would leave an album
    // whose cover is not its first item.
    if (!isOrdinaryAt(list, from) || to < 0 || to >= length)
        return;
    // The clamp comes before the comparison with `from`, so dragging the spread at 1 onto the
    // cover counts as no move and records no undo step.
    if (beginsWithCover(list))
        to = std::max(1, to);
    if (from == to)
        return;
    session_.changeSpreads(moved(list, from, to));
    session_.showSpreadAt(to);
}

void SpreadListEdits::deleteSpread(int index)
{
    const SpreadList& list = session_.spreads();
    if (list.size() <= 1 || index < 0 || index >= int(list.size()))
        return;
    std::vector<SpreadRef> items = list.toVector();
    // This reference keeps the spread alive for the notice after the list has dropped it.
    const SpreadRef removed = items[index];
    items.erase(items.begin() + index);
    session_.changeSpreads(SpreadList(std::move(items)));
    session_.showSpreadAt(std::max(0, index - 1));
    // Photos laid out by hand are work worth a way back.
    if (photoUsage(SpreadList({removed})).used.empty())
        return;
    // Taken after the change, so the callback can tell whether the list is still the one this
    // deletion produced.
    const SpreadList afterDeletion = session_.spreads();
    // The callback holds the session rather than this object, so only the session has to outlive
    // the notice.
    DesignerSession& session = session_;
    session_.noticeBoard().notify(removed->isCover() ? QStringLiteral("Cover deleted") : QStringLiteral("Spread deleted"),
                                  NoticeKind::Info,
                                  NoticeAction{QStringLiteral("Undo"), [&session, removed, index, afterDeletion] {
                                                   restoreDeletedSpread(session, removed, index, afterDeletion);
                                               }});
}

} // namespace quillory
