// The session's photo pool: import progress and deleting photos.
#include "session/DesignerSession.h"

#include "layout/PoolDeletion.h"

#include <QPointer>

#include <unordered_set>

namespace quillory {

namespace {

using PhotoIds = std::unordered_set<std::string>;

// Keeps the remaining photos in their order. Each pointer is read without a check, so the list
// must hold no null photo.
QList<PhotoRef> withoutPhotos(const QList<PhotoRef>& photos, const PhotoIds& ids)
{
    QList<PhotoRef> kept;
    for (const PhotoRef& photo : photos)
        if (!ids.contains(photo->id))
            kept.append(photo);
    return kept;
}

// The pool and the selection lose the photos (the selection may end up empty); their
// placements go in one undoable step.
void removePhotos(DesignerSession& session, const PhotoIds& ids)
{
    std::vector<PhotoRef> pool;
    for (const PhotoRef& photo : session.photos())
        if (!ids.contains(photo->id))
            pool.push_back(photo);
    session.setPhotos(PhotoList(std::move(pool)));
    session.setPoolSelection(withoutPhotos(session.poolSelection(), ids));
    // The update works on the list it is handed. It captures ids by reference, so it must run
    // before this function returns.
    session.changeSpreads(SpreadUpdate([&ids](const SpreadList& present) { return spreadsWithoutPhotos(present, ids); }));
}

} // namespace

void DesignerSession::setImportProgress(std::optional<ImportProgress> progress)
{
    // The value is stored before the signal, so a listener that reads it back gets the new
    // progress. An empty optional means that no import is running and switches the importing flag
    // off.
    importProgress_ = progress;
    Q_EMIT importProgressChanged();
    setImporting(progress.has_value());
}

void DesignerSession::deletePhoto(const std::string& id)
{
    if (!hasAlbum())
        return;
    removePhotos(*this, PhotoIds{id});
}

void DesignerSession::deleteSelectedPhotos()
{
    if (!hasAlbum() || poolSelection_.isEmpty())
        return;
    PhotoIds ids;
    for (const PhotoRef& photo : poolSelection_)
        ids.insert(photo->id);
    // Ids and count are both taken before the removal, because removePhotos also filters
    // poolSelection_ and the selected photos are gone from it afterwards. One photo reads "Deleted
    // 1 photo", three read "Deleted 3 photos".
    const int count = static_cast<int>(poolSelection_.size());
    removePhotos(*this, ids);
    noticeBoard_.notify(QStringLiteral("Deleted %1 photo%2").arg(count).arg(count == 1 ? QString() : QStringLiteral("s")));
}

QFuture<void> DesignerSession::deleteAllPhotos()
{
    if (!hasAlbum() || photos_.empty())
        return QtFuture::makeReadyFuture();
    ConfirmOptions options;
    options.title = QStringLiteral("Delete all photos");
    options.confirmLabel = QStringLiteral("Delete all");
    options.danger = true;
    // The key is captured by value, so the answer is matched with the album the question was asked
    // about and not with whichever is open by then.
    const std::optional<QString> album = project_.currentProjectKey();
    // The pointer becomes null when the session is destroyed, which the continuation tests before
    // it touches a member.
    QPointer<DesignerSession> self(this);
    return noticeBoard_
        .askConfirm(QStringLiteral("Are you sure you want to delete all photos from the pool and spreads? This will "
                                   "also reset layouts to a single slot."),
                    options)
        .then(this, [self, album](bool confirmed) {
            // The answer may come after the album was closed or another one opened.
            if (!confirmed || !self || !self->hasAlbum() || self->project_.currentProjectKey() != album)
                return;
            self->setPhotos(PhotoList());
            self->setPoolSelection({});
            self->changeSpreads(SpreadUpdate([](const SpreadList& present) { return spreadsWithoutAnyPhoto(present); }));
        });
}

} // namespace quillory
