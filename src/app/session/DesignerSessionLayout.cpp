// The session's automatic layout, layout picker, spacing edits and page operations.
#include "session/DesignerSession.h"

#include "session/PageOperations.h"
#include "session/SessionFutures.h"
#include "session/SessionLog.h"
#include "layout/PageSpacing.h"
#include "layout/SpreadLayouts.h"

namespace quillory {

using sessionfutures::ready;

// ---- Automatic layout ---------------------------------------------------------------------

SpreadList DesignerSession::withActiveSpread(SpreadRef spread) const
{
    // The list is copied but its entries are references, so the other spreads stay shared. The
    // list must not be empty, as there would be no entry to replace; the callers here check
    // activeSpread first.
    auto items = spreads().toVector();
    items[clampActiveIndex(static_cast<std::size_t>(activeIndex_), items.size())] = std::move(spread);
    return SpreadList(std::move(items));
}

// The common path for edits to one spread. The edit gets the current spread and returns its
// replacement, or nothing to decline. The result tells the caller whether a change was made, which
// decides if a notice is shown.
bool DesignerSession::changeActiveSpread(const std::function<std::optional<Spread>(const Spread&)>& edit)
{
    const SpreadRef current = activeSpread();
    if (!hasAlbum() || !current)
        return false;
    std::optional<Spread> changed = edit(*current);
    if (!changed)
        return false;
    changeSpreads(withActiveSpread(std::make_shared<const Spread>(std::move(*changed))));
    return true;
}

// The list saved by a spacing drag belongs to the album it began on, so announceAlbumReplaced
// drops it here together with the preview and picker state.
void DesignerSession::resetLayoutState()
{
    spacingDrag_.reset();
    preview_.reset();
    layout_.reset();
}

// ---- Spacing and page layouts ---------------------------------------------------------------

void DesignerSession::spacingDragStart()
{
    // A second start without an end keeps the first: its list is the one to undo to.
    if (!hasAlbum() || spacingDrag_)
        return;
    spacingDrag_ = beginSpacingDrag(spreads(), activeSpread(), *settings_);
}

void DesignerSession::spacingChange(const SpacingPatch& patch)
{
    if (!hasAlbum())
        return;
    // The settings change first, because the respacing below reads them. They change even when the
    // cover is showing and no spread is respaced.
    changeSettings([&](AlbumSettings& settings) { patch.applyTo(settings); });
    const SpreadRef spread = activeSpread();
    if (!spread || spread->isCover())
        return;
    // During a drag the spread is respaced with the snapshot taken at its start, and the list is
    // set live. The whole drag becomes one step in spacingDragEnd, while a change without a
    // snapshot is a step of its own.
    const SpacingSnapshot* snapshot = spacingDrag_ ? spacingDrag_->snapshotFor(*spread) : nullptr;
    const SpreadList changed = withActiveSpread(respacedSpread(*spread, *settings_, snapshot));
    if (snapshot)
        setSpreadsLive(changed);
    else
        changeSpreads(changed);
}

void DesignerSession::spacingDragEnd()
{
    if (!spacingDrag_)
        return;
    // Copied out before the reset, which destroys the drag that holds it.
    const SpreadList before = spacingDrag_->before;
    spacingDrag_.reset();
    commitLiveEdit(before);
}

void DesignerSession::evenOutGaps()
{
    layout_.closeLayoutPicker();
    const bool changed = changeActiveSpread([this](const Spread& spread) -> std::optional<Spread> {
        if (spread.isCover())
            return std::nullopt;
        // The null snapshot means the spread is respaced from its present frames, not from the
        // start of a drag.
        return *respacedSpread(spread, *settings_, nullptr);
    });
    if (changed)
        noticeBoard_.notify(QStringLiteral("Spacing reset without changing the layout"), NoticeKind::Success);
}

void DesignerSession::applySpacingToAllSpreads()
{
    if (!hasAlbum())
        return;
    layout_.closeLayoutPicker();
    std::vector<SpreadRef> items = spreads().toVector();
    int changed = 0;
    for (SpreadRef& spread : items) {
        if (!spread || spread->isCover())
            continue;
        spread = respacedSpread(*spread, *settings_, nullptr);
        // Counts the spreads respaced, not those that look different afterwards: a cover and three
        // ordinary spreads give 3.
        ++changed;
    }
    if (changed == 0)
        return;
    // One call for the whole list, so a single undo takes the spacing back on every spread.
    changeSpreads(SpreadList(std::move(items)));
    noticeBoard_.notify(changed == 1 ? QStringLiteral("Spacing applied to 1 spread")
                                     : QStringLiteral("Spacing applied to %1 spreads").arg(changed),
                        NoticeKind::Success);
}

} // namespace quillory
