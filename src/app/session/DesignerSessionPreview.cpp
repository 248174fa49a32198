// Previews: continuous edits of the active spread that become one undo step when they end.
#include "session/DesignerSession.h"

namespace quillory {

void DesignerSession::previewActiveSpread(const std::function<std::optional<Spread>(const Spread&)>& edit)
{
    const SpreadRef current = activeSpread();
    if (!hasAlbum() || !current)
        return;
    if (preview_ && preview_->spreadId != current->id)
        endPreview();
    std::optional<Spread> changed = edit(*current);
    if (!changed)
        return;
    if (!preview_)
        preview_ = Preview{spreads(), current->id};
    setSpreadsLive(withActiveSpread(std::make_shared<const Spread>(std::move(*changed))));
}

void DesignerSession::endPreview()
{
    if (!preview_)
        return;
    const SpreadList before = preview_->before;
    preview_.reset();
    if (!hasAlbum() || before.isSameAs(spreads()))
        return;
    commitLiveEdit(before);
}

} // namespace quillory
