// The session's operations on the spread list itself: select, add, add the cover, duplicate,
// move, reorder and delete. Each change is one undoable step.
#include "session/DesignerSession.h"

#include "cover/NewCover.h"
#include "document/BlankSpread.h"
#include "document/PhotoUsage.h"
#include "document/RandomIds.h"

#include <algorithm>

namespace quillory {

namespace {

bool beginsWithCover(const SpreadList& spreads)
{
    return !spreads.empty() && spreads.front() && spreads.front()->isCover();
}

bool isOrdinaryAt(const SpreadList& spreads, int index)
{
    return index >= 0 && index < int(spreads.size()) && spreads[index] && !spreads[index]->isCover();
}

SpreadRef duplicated(const Spread& source)
{
    auto copy = std::make_shared<Spread>();
    copy->id = newItemId();
    copy->bgLeft = source.bgLeftOr();
    copy->bgRight = source.bgRightOr();
    for (const bool right : {false, true}) {
        SlotList& frames = right ? copy->right : copy->left;
        for (const SlotRef& frame : source.page(right)) {
            auto slot = std::make_shared<Slot>(*frame);
            slot->id = newSlotId(right ? 'r' : 'l');
            frames.push_back(std::move(slot));
        }
    }
    return copy;
}

SpreadList moved(const SpreadList& spreads, int from, int to)
{
    std::vector<SpreadRef> items = spreads.toVector();
    SpreadRef item = items[from];
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, std::move(item));
    return SpreadList(std::move(items));
}

} // namespace

void DesignerSession::showSpreadAt(int index)
{
    const int length = int(spreads().size());
    const int clamped = length == 0 ? 0 : std::clamp(index, 0, length - 1);
    const bool moved = clamped != activeIndex_;
    activeIndex_ = clamped;
    // Also when the index stays: the list around it has changed.
    closeLayoutPickerOfAnotherSpread();
    if (moved)
        Q_EMIT activeIndexChanged();
}

void DesignerSession::selectSpread(int index)
{
    setActiveIndex(index);
}

void DesignerSession::addSpread()
{
    if (!hasAlbum())
        return;
    std::vector<SpreadRef> items = spreads().toVector();
    items.push_back(makeSpreadRef(&*settings_));
    changeSpreads(SpreadList(std::move(items)));
    showSpreadAt(int(spreads().size()) - 1);
}

void DesignerSession::addCover()
{
    if (!hasAlbum() || beginsWithCover(spreads()))
        return;
    std::vector<SpreadRef> items = spreads().toVector();
    items.insert(items.begin(), std::make_shared<const Spread>(makeCover(*settings_)));
    changeSpreads(SpreadList(std::move(items)));
    showSpreadAt(0);
    noticeBoard_.notify(QStringLiteral("Cover added"), NoticeKind::Success);
}

void DesignerSession::duplicateSpread(int index)
{
    if (!isOrdinaryAt(spreads(), index))
        return;
    std::vector<SpreadRef> items = spreads().toVector();
    items.insert(items.begin() + index + 1, duplicated(*items[index]));
    changeSpreads(SpreadList(std::move(items)));
    showSpreadAt(index + 1);
    noticeBoard_.notify(QStringLiteral("Spread duplicated"), NoticeKind::Success);
}

void DesignerSession::moveSpread(int index, int step)
{
    const SpreadList& list = spreads();
    if (!isOrdinaryAt(list, index) || (step != -1 && step != 1))
        return;
    const int target = index + step;
    const int lowest = beginsWithCover(list) ? 1 : 0;
    if (target < lowest || target >= int(list.size()))
        return;
    changeSpreads(moved(list, index, target));
    showSpreadAt(target);
}

void DesignerSession::reorderSpread(int from, int to)
{
    const SpreadList& list = spreads();
    const int length = int(list.size());
    // Only ordinary spreads move: taking the cover away from the front would leave an album
    // whose cover is not its first item.
    if (!isOrdinaryAt(list, from) || to < 0 || to >= length)
        return;
    if (beginsWithCover(list))
        to = std::max(1, to);
    if (from == to)
        return;
    changeSpreads(moved(list, from, to));
    showSpreadAt(to);
}

void DesignerSession::deleteSpread(int index)
{
    const SpreadList& list = spreads();
    if (list.size() <= 1 || index < 0 || index >= int(list.size()))
        return;
    std::vector<SpreadRef> items = list.toVector();
    const SpreadRef removed = items[index];
    items.erase(items.begin() + index);
    changeSpreads(SpreadList(std::move(items)));
    showSpreadAt(std::max(0, index - 1));
    // Photos laid out by hand are work worth a way back.
    if (photoUsage(SpreadList({removed})).used.empty())
        return;
    const SpreadList afterDeletion = spreads();
    noticeBoard_.notify(removed->isCover() ? QStringLiteral("Cover deleted") : QStringLiteral("Spread deleted"), NoticeKind::Info,
                        NoticeAction{QStringLiteral("Undo"), [this, removed, index, afterDeletion] {
                                         restoreDeletedSpread(removed, index, afterDeletion);
                                     }});
}

void DesignerSession::restoreDeletedSpread(const SpreadRef& spread, int index, const SpreadList& afterDeletion)
{
    if (!hasAlbum())
        return;
    if (spreads().isSameAs(afterDeletion)) {
        undo();
        showSpreadAt(index);
        return;
    }
    const SpreadList& list = spreads();
    const bool present = std::any_of(list.begin(), list.end(), [&](const SpreadRef& s) { return s->id == spread->id; });
    // A cover comes back only to an album without one, and only in front.
    if (present || (spread->isCover() && beginsWithCover(list)))
        return;
    const int at = spread->isCover() ? 0 : std::clamp(index, beginsWithCover(list) ? 1 : 0, int(list.size()));
    std::vector<SpreadRef> items = list.toVector();
    items.insert(items.begin() + at, spread);
    changeSpreads(SpreadList(std::move(items)));
    showSpreadAt(at);
}

} // namespace quillory
