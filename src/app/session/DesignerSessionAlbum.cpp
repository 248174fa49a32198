// The album the session shows: a new or opened album in the place of the one before, and the
// closed state. Where albums come from and go to is the project's life (ProjectLife).
#include "session/DesignerSession.h"

#include "document/BlankSpread.h"

#include <algorithm>

namespace quillory {

void DesignerSession::showAlbum(const Album& album, int activeIndex)
{
    loadingGuard_ = true;
    const bool wasOpen = hasAlbum();
    settings_ = album.settings;
    photos_ = album.photos;
    const SpreadList spreads = album.spreads.empty() ? SpreadList({makeSpreadRef(&*settings_)}) : album.spreads;
    history_ = reduceHistory(history_, history::Reset{spreads});
    activeIndex_ = std::clamp(activeIndex, 0, int(spreads.size()) - 1);
    poolSelection_.clear();
    photosAwaitingOriginals_.clear();
    for (const auto& photo : photos_)
        if (photo->needsFull)
            photosAwaitingOriginals_.append(photo);
    announceAlbumReplaced(wasOpen);
    loadingGuard_ = false;
    scheduleDisplayRequest();
}

void DesignerSession::closeAlbum()
{
    loadingGuard_ = true;
    const bool wasOpen = hasAlbum();
    settings_.reset();
    history_ = reduceHistory(history_, history::Reset{SpreadList()});
    photos_ = PhotoList();
    poolSelection_.clear();
    photosAwaitingOriginals_.clear();
    activeIndex_ = 0;
    displayRequestTimer_.stop();
    announceAlbumReplaced(wasOpen);
    loadingGuard_ = false;
}

void DesignerSession::announceAlbumReplaced(bool wasOpen)
{
    resetLayoutState();
    // A notice's button acts on the album it was shown for.
    noticeBoard_.dropNoticeActions();
    if (wasOpen != hasAlbum())
        Q_EMIT albumOpenChanged();
    Q_EMIT settingsChanged();
    Q_EMIT photosChanged();
    Q_EMIT historyChanged();
    Q_EMIT spreadsChanged();
    Q_EMIT activeIndexChanged();
    Q_EMIT poolSelectionChanged();
    Q_EMIT photosAwaitingOriginalsChanged();
}

} // namespace quillory
