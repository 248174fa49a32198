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
    auto items = spreads().toVector();
    items[clampActiveIndex(static_cast<std::size_t>(activeIndex_), items.size())] = std::move(spread);
    return SpreadList(std::move(items));
}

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

void DesignerSession::resetLayoutState()
{
    // Requests still running belong to the album that was replaced.
    ++layoutRequest_;
    layoutBusy_ = false;
    layoutPicker_.close();
    tooManyPhotos_.reset();
    spacingDrag_.reset();
    preview_.reset();
    Q_EMIT layoutStateChanged();
}

void DesignerSession::setLayoutBusy(bool busy)
{
    if (layoutBusy_ == busy)
        return;
    layoutBusy_ = busy;
    Q_EMIT layoutStateChanged();
}

QFuture<void> DesignerSession::arrangeSpread(const std::vector<PhotoRef>& photos)
{
    if (!hasAlbum())
        return ready();
    if (photos.size() > static_cast<std::size_t>(kMaxPhotosPerSpread)) {
        closeLayoutPicker();
        tooManyPhotos_ = TooManyPhotosDialog{kMaxPhotosPerSpread, static_cast<int>(photos.size())};
        Q_EMIT layoutStateChanged();
        return ready();
    }
    const int request = ++layoutRequest_;
    const SpreadRef target = activeSpread();
    setLayoutBusy(true);
    QPointer<DesignerSession> self(this);
    return analyser_.analysePhotos(photos)
        .then(this,
              [self, request, target](const std::vector<PhotoRef>& analysed) {
                  if (!self)
                      return;
                  // A later request, an edit of the spread or another current spread wins.
                  const bool current =
                      request == self->layoutRequest_ && target && self->activeSpread() == target && !target->isCover();
                  if (current) {
                      const std::vector<LayoutCandidate> candidates =
                          smartSpreadLayouts(layoutPhotosOf(analysed), layoutOptions(*self->settings_));
                      if (!candidates.empty())
                          self->applyLayoutCandidate(target->id, analysed, candidates.front());
                      self->openLayoutPicker(analysed);
                  }
                  if (request == self->layoutRequest_)
                      self->setLayoutBusy(false);
              })
        .onFailed(this, [self, request] {
            if (self && request == self->layoutRequest_)
                self->setLayoutBusy(false);
        });
}

void DesignerSession::applyLayoutCandidate(const std::string& spreadId, const std::vector<PhotoRef>& photos,
                                           const LayoutCandidate& candidate)
{
    changeActiveSpread([&](const Spread& spread) -> std::optional<Spread> {
        if (spread.isCover() || spread.id != spreadId)
            return std::nullopt;
        return spreadWithCandidate(spread, photos, candidate);
    });
}

bool DesignerSession::isLayoutPickerShown() const
{
    return layoutBusy_ || (layoutPicker_.isOpen() && !layoutPickerCandidates().empty());
}

const std::vector<LayoutCandidate>& DesignerSession::layoutPickerCandidates() const
{
    static const std::vector<LayoutCandidate> none;
    return settings_ ? layoutPicker_.candidates(*settings_) : none;
}

void DesignerSession::openLayoutPicker(std::vector<PhotoRef> photos)
{
    const SpreadRef spread = activeSpread();
    if (photos.size() < 2 || !spread || spread->isCover()) {
        closeLayoutPicker();
        return;
    }
    layoutPicker_.open(spread->id, std::move(photos));
    Q_EMIT layoutStateChanged();
}

void DesignerSession::closeLayoutPicker()
{
    if (!layoutPicker_.isOpen())
        return;
    layoutPicker_.close();
    Q_EMIT layoutStateChanged();
}

void DesignerSession::closeLayoutPickerOfAnotherSpread()
{
    const SpreadRef spread = activeSpread();
    if (layoutPicker_.isOpen() && (!spread || spread->id != layoutPicker_.spreadId()))
        closeLayoutPicker();
}

void DesignerSession::setLayoutPickerStyle(LayoutStyle style)
{
    if (layoutPicker_.style() == style)
        return;
    layoutPicker_.setStyle(style);
    Q_EMIT layoutStateChanged();
}

void DesignerSession::chooseLayoutCandidate(const std::string& spreadId, int index)
{
    // A proposal shown for one spread is never laid onto another.
    if (layoutBusy_ || !layoutPicker_.isOpen() || layoutPicker_.spreadId() != spreadId)
        return;
    const std::vector<LayoutCandidate>& candidates = layoutPickerCandidates();
    if (index < 0 || static_cast<std::size_t>(index) >= candidates.size())
        return;
    const LayoutCandidate chosen = candidates[static_cast<std::size_t>(index)];
    const std::vector<PhotoRef> photos = layoutPicker_.photos();
    applyLayoutCandidate(spreadId, photos, chosen);
}

void DesignerSession::dismissTooManyPhotos()
{
    if (!tooManyPhotos_)
        return;
    tooManyPhotos_.reset();
    Q_EMIT layoutStateChanged();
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
    changeSettings([&](AlbumSettings& settings) { patch.applyTo(settings); });
    const SpreadRef spread = activeSpread();
    if (!spread || spread->isCover())
        return;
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
    const SpreadList before = spacingDrag_->before;
    spacingDrag_.reset();
    commitLiveEdit(before);
}

void DesignerSession::evenOutGaps()
{
    closeLayoutPicker();
    const bool changed = changeActiveSpread([this](const Spread& spread) -> std::optional<Spread> {
        if (spread.isCover())
            return std::nullopt;
        return *respacedSpread(spread, *settings_, nullptr);
    });
    if (changed)
        noticeBoard_.notify(QStringLiteral("Spacing reset without changing the layout"), NoticeKind::Success);
}

void DesignerSession::applySpacingToAllSpreads()
{
    if (!hasAlbum())
        return;
    closeLayoutPicker();
    std::vector<SpreadRef> items = spreads().toVector();
    int changed = 0;
    for (SpreadRef& spread : items) {
        if (!spread || spread->isCover())
            continue;
        spread = respacedSpread(*spread, *settings_, nullptr);
        ++changed;
    }
    if (changed == 0)
        return;
    changeSpreads(SpreadList(std::move(items)));
    noticeBoard_.notify(changed == 1 ? QStringLiteral("Spacing applied to 1 spread")
                                     : QStringLiteral("Spacing applied to %1 spreads").arg(changed),
                        NoticeKind::Success);
}

void DesignerSession::applyPageTemplate(bool rightPage, const QString& templateId)
{
    closeLayoutPicker();
    const std::string id = templateId.toStdString();
    changeActiveSpread([&](const Spread& spread) { return spreadWithPageTemplate(spread, rightPage, id, *settings_); });
}

void DesignerSession::reflowPage(FrameKey frame)
{
    closeLayoutPicker();
    changeActiveSpread([&](const Spread& spread) { return spreadWithPageReflowed(spread, frame, *settings_); });
}

void DesignerSession::dropDraggedPhotoOnPage(bool rightPage)
{
    const std::optional<DragSource> source = dragSource_;
    dragSource_.reset();
    poolSelection_.clear();
    Q_EMIT transientStateChanged();
    if (!source)
        return;
    closeLayoutPicker();
    changeActiveSpread([&](const Spread& spread) {
        return spreadWithFramePhotoDropped(spread, source->rightPage, source->slotIndex, rightPage, *settings_);
    });
}

} // namespace quillory
