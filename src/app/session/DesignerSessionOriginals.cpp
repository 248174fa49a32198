// Photos whose originals were found again, reloaded or replaced.

#include "session/DesignerSession.h"

#include "document/PhotoRepointing.h"
#include "layout/EditorSpacing.h"

namespace quillory {

// Takes new records for photos whose files changed. Photos are matched by id, so each copy must
// carry the id of the record it replaces.
void DesignerSession::replacePhotos(const std::vector<PhotoRef>& copies)
{
    if (!hasAlbum() || copies.empty())
        return;
    QSet<QString> ids;
    for (const PhotoRef& copy : copies)
        if (copy)
            ids.insert(QString::fromStdString(copy->id));
    // The pictures themselves are new, so what was stored for these ids is forgotten before the
    // records are swapped; markPhotoDamaged leaves this step out.
    project_.forgetStoredPhotoBytes(ids);
    swapInPhotoCopies(copies);
}

// Does nothing for an id outside the pool or a photo already marked, so repeated reports do not
// send the signals again.
void DesignerSession::markPhotoDamaged(const std::string& id)
{
    if (!hasAlbum())
        return;
    const auto found = std::find_if(photos_.begin(), photos_.end(), [&](const PhotoRef& p) { return p && p->id == id; });
    if (found == photos_.end() || (*found)->damaged)
        return;
    auto copy = std::make_shared<PoolPhoto>(**found);
    copy->damaged = true;
    // The stored bytes stay as they are: the mark is not part of them.
    swapInPhotoCopies({copy});
}

// Exchanges photo records by id in the pool, the selection, the waiting list and the whole
// history. The swap is not an undoable step: it rewrites the history instead of adding to it.
void DesignerSession::swapInPhotoCopies(const std::vector<PhotoRef>& copies)
{
    PhotosById byId;
    for (const PhotoRef& copy : copies)
        if (copy)
            byId[copy->id] = copy;
    const auto copyOf = [&byId](const PhotoRef& photo) {
        // A null photo takes the end iterator and, like a photo with no copy, comes back
        // unchanged.
        const auto found = photo ? byId.find(photo->id) : byId.end();
        return found != byId.end() ? found->second : photo;
    };

    std::vector<PhotoRef> pool = photos_.toVector();
    for (PhotoRef& photo : pool)
        photo = copyOf(photo);
    for (PhotoRef& photo : poolSelection_)
        photo = copyOf(photo);
    for (PhotoRef& photo : photosAwaitingOriginals_)
        photo = copyOf(photo);

    // Older and undone states show the new pictures too: undoing an edit must not bring back
    // a copy of a file that changed since.
    History next = history_;
    for (SpreadList& spreads : next.past)
        spreads = repointPhotos(spreads, byId);
    next.present = repointPhotos(next.present, byId);
    for (SpreadList& spreads : next.future)
        spreads = repointPhotos(spreads, byId);
    // Has to be asked before the move below, while history_ still holds the old present.
    const bool presentChanged = !next.present.isSameAs(history_.present);
    history_ = std::move(next);

    // The new history is already in place, so a slot run by any of these signals finds the pool
    // and the spreads holding the same records.
    setPhotos(PhotoList(std::move(pool)));
    Q_EMIT poolSelectionChanged();
    Q_EMIT photosAwaitingOriginalsChanged();
    Q_EMIT photosReplaced(QList<PhotoRef>(copies.begin(), copies.end()));
    Q_EMIT historyChanged();
    // Spreads are redrawn only when the present list shows one of the photos; a change confined to
    // past or future states needs no display request.
    if (presentChanged) {
        Q_EMIT spreadsChanged();
        scheduleDisplayRequest();
    }
}

void DesignerSession::setPhotosAwaitingOriginals(const QList<PhotoRef>& photos)
{
    photosAwaitingOriginals_ = photos;
    Q_EMIT photosAwaitingOriginalsChanged();
}

void DesignerSession::dismissAwaitingOriginals()
{
    setPhotosAwaitingOriginals({});
}

// Puts a photo into one frame of the spread with this id, which need not be the active one.
// Returns false, with nothing changed, when there is no album or photo, the spread is unknown or a
// cover, or the index is outside the page.
bool DesignerSession::setFrameImage(const std::string& spreadId, FrameKey frame, const PhotoRef& photo)
{
    if (!hasAlbum() || !photo)
        return false;
    const std::vector<SpreadRef> list = spreads().toVector();
    const auto spread = std::find_if(list.begin(), list.end(), [&](const SpreadRef& s) { return s->id == spreadId; });
    if (spread == list.end() || (*spread)->isCover())
        return false;
    const SlotList& page = (*spread)->page(frame.side);
    if (frame.index < 0 || frame.index >= int(page.size()))
        return false;

    // A photo not yet in the pool is added first, so the frame does not show one the pool lacks.
    if (std::none_of(photos_.begin(), photos_.end(), [&](const PhotoRef& p) { return p && p->id == photo->id; }))
        addPhotos({photo});
    Slot changed = *frameAtKey(**spread, frame);
    changed.image = photo;
    // Crop, zoom and mirroring were chosen for the old picture, so they start afresh; the rotation
    // is not reset here.
    changed.crop = {0, 0};
    changed.scale = 1.0;
    changed.flipH = false;
    changed.flipV = false;
    Spread edited = **spread;
    replaceFrameAtKey(edited, frame, std::move(changed));
    std::vector<SpreadRef> next = list;
    // The position found in the first list holds for its copy, as nothing was added or removed in
    // between.
    next[std::size_t(spread - list.begin())] = std::make_shared<const Spread>(std::move(edited));
    layout_.closeLayoutPicker();
    changeSpreads(SpreadList(std::move(next)));
    noticeBoard_.notify(QStringLiteral("Image replaced"), NoticeKind::Success);
    return true;
}

} // namespace quillory
