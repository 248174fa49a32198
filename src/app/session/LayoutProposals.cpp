/*
 * Takes an automatic layout from the request to the applied proposal. arrangeSpread numbers the
 * request, hands the photos to the analyser and continues in this object's thread, where it
 * applies the first proposal through the session and opens the picker with the analysed photos.
 * That continuation compares its number with the current one, which a later request or reset() has
 * raised, and leaves the state alone when they differ. Changes to the picker, the busy flag and
 * the dialog are announced by layoutStateChanged.
 */
#include "session/LayoutProposals.h"

#include "layout/LayoutPhoto.h"
#include "layout/PageSpacing.h"
#include "layout/SpreadLayouts.h"
#include "session/DesignerSession.h"
#include "session/SessionFutures.h"

#include <QPointer>

namespace quillory {

using sessionfutures::ready;

LayoutProposals::LayoutProposals(DesignerSession& session)
    : session_(session)
{
}

void LayoutProposals::reset()
{
    // Requests still running belong to the album that was replaced.
    ++request_;
    // Cleared here because the abandoned continuations will find another request number and leave
    // the flag as it is.
    busy_ = false;
    picker_.close();
    tooManyPhotos_.reset();
    Q_EMIT layoutStateChanged();
}

void LayoutProposals::setBusy(bool busy)
{
    if (busy_ == busy)
        return;
    busy_ = busy;
    Q_EMIT layoutStateChanged();
}

QFuture<void> LayoutProposals::arrangeSpread(const std::vector<PhotoRef>& photos)
{
    if (!session_.hasAlbum())
        return ready();
    // 24 photos pass and 25 open the dialog. The test comes before the request number is raised,
    // so a refused call does not cancel a request that is still running.
    if (photos.size() > static_cast<std::size_t>(kMaxPhotosPerSpread)) {
        closeLayoutPicker();
        tooManyPhotos_ = TooManyPhotosDialog{kMaxPhotosPerSpread, static_cast<int>(photos.size())};
        Q_EMIT layoutStateChanged();
        return ready();
    }
    const int request = ++request_;
    // The reference is kept and not just the id, since the later comparison must also notice an
    // edit that leaves the id unchanged.
    const SpreadRef target = session_.activeSpread();
    setBusy(true);
    // Becomes null when this object is destroyed; the continuations test it before they touch a
    // member.
    QPointer<LayoutProposals> self(this);
    return analyser_.analysePhotos(photos)
        .then(this,
              [self, request, target](const std::vector<PhotoRef>& analysed) {
                  if (!self)
                      return;
                  DesignerSession& session = self->session_;
                  // A later request, an edit of the spread or another current spread wins.
                  const bool current =
                      request == self->request_ && target && session.activeSpread() == target && !target->isCover();
                  if (current) {
                      const std::vector<LayoutCandidate> candidates =
                          smartSpreadLayouts(layoutPhotosOf(analysed), layoutOptions(*session.settings()));
                      if (!candidates.empty())
                          self->applyLayoutCandidate(target->id, analysed, candidates.front());
                      // Applying a proposal keeps the spread's id, so the picker opens for the
                      // same spread that was just laid out.
                      self->openLayoutPicker(analysed);
                  }
                  // Tested apart from `current`: when only the spread has changed, nothing is
                  // applied but the busy state must still end. When a later request is running,
                  // the flag belongs to that one.
                  if (request == self->request_)
                      self->setBusy(false);
              })
        .onFailed(this, [self, request] {
            // A failure ends the busy state unless a later request has taken it over. It is
            // handled here, so the returned future finishes normally.
            if (self && request == self->request_)
                self->setBusy(false);
        });
}

void LayoutProposals::applyLayoutCandidate(const std::string& spreadId, const std::vector<PhotoRef>& photos,
                                           const LayoutCandidate& candidate)
{
    session_.changeActiveSpread([&](const Spread& spread) -> std::optional<Spread> {
        if (spread.isCover() || spread.id != spreadId)
            return std::nullopt;
        return spreadWithCandidate(spread, photos, candidate);
    });
}

bool LayoutProposals::isLayoutPickerShown() const
{
    // The busy flag is tested first, so no proposals are computed here while a request is running.
    return busy_ || (picker_.isOpen() && !layoutPickerCandidates().empty());
}

const std::vector<LayoutCandidate>& LayoutProposals::layoutPickerCandidates() const
{
    static const std::vector<LayoutCandidate> none;
    return session_.settings() ? picker_.candidates(*session_.settings()) : none;
}

void LayoutProposals::openLayoutPicker(std::vector<PhotoRef> photos)
{
    const SpreadRef spread = session_.activeSpread();
    if (photos.size() < 2 || !spread || spread->isCover()) {
        closeLayoutPicker();
        return;
    }
    picker_.open(spread->id, std::move(photos));
    Q_EMIT layoutStateChanged();
}

void LayoutProposals::closeLayoutPicker()
{
    if (!picker_.isOpen())
        return;
    picker_.close();
    Q_EMIT layoutStateChanged();
}

void LayoutProposals::closeLayoutPickerOfAnotherSpread()
{
    const SpreadRef spread = session_.activeSpread();
    // Compared by id, so an edit that replaces the spread under the same id leaves the picker
    // open.
    if (picker_.isOpen() && (!spread || spread->id != picker_.spreadId()))
        closeLayoutPicker();
}

void LayoutProposals::setLayoutPickerStyle(LayoutStyle style)
{
    if (picker_.style() == style)
        return;
    picker_.setStyle(style);
    Q_EMIT layoutStateChanged();
}

void LayoutProposals::chooseLayoutCandidate(const std::string& spreadId, int index)
{
    // A proposal shown for one spread is never laid onto another.
    if (busy_ || !picker_.isOpen() || picker_.spreadId() != spreadId)
        return;
    const std::vector<LayoutCandidate>& candidates = layoutPickerCandidates();
    if (index < 0 || static_cast<std::size_t>(index) >= candidates.size())
        return;
    // Both are copies: changing the spread can lead to the picker being closed or its proposals
    // computed again, and references into it would then dangle.
    const LayoutCandidate chosen = candidates[static_cast<std::size_t>(index)];
    const std::vector<PhotoRef> photos = picker_.photos();
    applyLayoutCandidate(spreadId, photos, chosen);
}

void LayoutProposals::dismissTooManyPhotos()
{
    if (!tooManyPhotos_)
        return;
    tooManyPhotos_.reset();
    Q_EMIT layoutStateChanged();
}

} // namespace quillory
