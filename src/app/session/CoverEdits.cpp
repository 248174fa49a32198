/*
 * Turns the cover editor's actions into changes of the session. Each edit passes the session a
 * function that takes a spread and returns the changed one, built by the cover helpers, so history
 * and signals stay the session's work. Dropped photos join the pool before they are placed. Themes
 * touch both the settings and all spreads, and since only spreads have history, applyTheme keeps
 * the earlier settings for its own Undo button.
 */
#include "session/CoverEdits.h"

#include "cover/CoverEdits.h"
#include "cover/CoverTheme.h"
#include "session/DesignerSession.h"

#include <QHash>

namespace quillory {

CoverEdits::CoverEdits(DesignerSession& session)
    : session_(session)
{
}

bool CoverEdits::onCover() const
{
    const SpreadRef spread = session_.activeSpread();
    // The active spread can be null when the list is empty, so it is tested before isCover is
    // asked.
    return session_.hasAlbum() && spread && spread->isCover();
}

void CoverEdits::patch(const std::function<void(CoverFields&)>& patch)
{
    session_.changeActiveSpread([&patch](const Spread& spread) { return patchedCover(spread, patch); });
}

void CoverEdits::preview(const std::function<void(CoverFields&)>& patch)
{
    // Uses the same patchedCover as patch, so a preview and the final edit give the same cover for
    // the same patch.
    session_.previewActiveSpread([&patch](const Spread& spread) { return patchedCover(spread, patch); });
}

void CoverEdits::setPhoto(CoverSide side, const PhotoRef& photo)
{
    // Checked first because the selection is cleared below: on another spread, or with no photo,
    // it has to stay.
    if (!photo || !onCover())
        return;
    session_.changeActiveSpread([&](const Spread& spread) { return coverWithPhoto(spread, side, photo); });
    session_.setPoolSelection({});
}

void CoverEdits::clearPhoto(CoverSide side)
{
    session_.changeActiveSpread([side](const Spread& spread) { return coverWithoutPhoto(spread, side); });
}

void CoverEdits::swapPhotos()
{
    session_.changeActiveSpread([](const Spread& spread) { return coverWithPhotosSwapped(spread); });
}

void CoverEdits::setLogo(const PhotoRef& photo)
{
    // The pool selection is left as it is, unlike in setPhoto.
    session_.changeActiveSpread([&photo](const Spread& spread) { return coverWithLogo(spread, photo); });
}

void CoverEdits::clearLogo()
{
    session_.changeActiveSpread([](const Spread& spread) { return coverWithoutLogo(spread); });
}

void CoverEdits::zoomPhoto(CoverSide side, double delta)
{
    // The settings are dereferenced below, so there must be an album; rotatePhoto and setCrop
    // check for the same reason.
    if (!session_.hasAlbum())
        return;
    const AlbumSettings& settings = *session_.settings();
    session_.changeActiveSpread([&](const Spread& spread) { return coverWithPhotoZoomed(spread, side, delta, settings); });
}

void CoverEdits::rotatePhoto(CoverSide side, double degrees)
{
    if (!session_.hasAlbum())
        return;
    const AlbumSettings& settings = *session_.settings();
    session_.changeActiveSpread([&](const Spread& spread) { return coverWithPhotoRotated(spread, side, degrees, settings); });
}

void CoverEdits::flipPhoto(CoverSide side, bool horizontal)
{
    session_.changeActiveSpread([&](const Spread& spread) { return coverWithPhotoFlipped(spread, side, horizontal); });
}

void CoverEdits::setCrop(CoverSide side, Point crop)
{
    if (!session_.hasAlbum())
        return;
    const AlbumSettings& settings = *session_.settings();
    session_.changeActiveSpread([&](const Spread& spread) { return coverWithPhotoCrop(spread, side, crop, settings); });
}

void CoverEdits::dropPhotos(CoverSide side, const QList<PhotoRef>& photos)
{
    if (!onCover() || photos.isEmpty())
        return;
    // Starts as the pool by id and grows with the drop, so it also catches a photo dropped twice.
    // With a in the pool, dropping a, b, b adds b once and places a, b, b.
    QHash<QString, PhotoRef> pooled;
    for (const PhotoRef& photo : session_.photos())
        pooled.insert(QString::fromStdString(photo->id), photo);
    QList<PhotoRef> added;
    std::vector<PhotoRef> placed;
    for (const PhotoRef& photo : photos) {
        if (!photo)
            continue;
        const QString id = QString::fromStdString(photo->id);
        if (!pooled.contains(id)) {
            pooled.insert(id, photo);
            added.append(photo);
        }
        // Looked up by id again, so the spread gets the pool's entry and not a second object for
        // the same photo.
        placed.push_back(pooled.value(id));
    }
    // The pool is outside the history: undoing the placement leaves the added photos there. An
    // empty list does nothing.
    session_.addPhotos(added);
    // Reached with nothing placed when all the dropped photos were null; the pool selection then
    // stays.
    if (placed.empty())
        return;
    session_.changeActiveSpread([&](const Spread& spread) { return coverWithDroppedPhotos(spread, side, placed); });
    session_.setPoolSelection({});
}

// Settings first (not undone), then the spreads as one step.
void CoverEdits::applyTheme(const CoverTheme& theme)
{
    if (!session_.hasAlbum())
        return;
    DesignerSession* session = &session_;
    // A copy, because changeSettings edits the session's settings in place.
    const AlbumSettings settingsBefore = *session->settings();
    const SpreadList before = session->spreads();
    session->changeSettings([&theme](AlbumSettings& settings) { settings = settingsWithCoverTheme(settings, theme); });
    session->changeSpreads(SpreadUpdate([theme](const SpreadList& present) { return spreadsWithCoverTheme(present, theme); }));
    const SpreadList after = session->spreads();
    // Every page background of the album may have changed: say how many, with a way back.
    int changed = 0;
    // Spreads are compared by position, which makes sense only for lists of equal length. A spread
    // counts once even if both its sides changed.
    if (before.size() == after.size())
        for (std::size_t i = 0; i < after.size(); ++i)
            if (!after[i]->isCover() && (before[i]->bgLeft != after[i]->bgLeft || before[i]->bgRight != after[i]->bgRight))
                ++changed;
    const QString message = changed == 0   ? QStringLiteral("Vibe applied")
                            : changed == 1 ? QStringLiteral("Vibe applied: 1 spread's background changed")
                                           : QStringLiteral("Vibe applied: %1 spreads' backgrounds changed").arg(changed);
    // The notice lives in the session, so the button holds the session rather than this.
    session->noticeBoard().notify(message, NoticeKind::Success,
                                  NoticeAction{QStringLiteral("Undo"), [session, settingsBefore, after] {
                                                   // A later edit makes the spreads differ from
                                                   // `after`, and the button then does nothing instead
                                                   // of undoing that edit.
                                                   if (!session->hasAlbum() || !session->spreads().isSameAs(after))
                                                       return;
                                                   session->undo();
                                                   // Settings have no history, so undo() cannot bring
                                                   // them back. Just these two fields are restored,
                                                   // which keeps other settings changed since.
                                                   session->changeSettings([&settingsBefore](AlbumSettings& settings) {
                                                       settings.spreadBg = settingsBefore.spreadBg;
                                                       settings.activeVibe = settingsBefore.activeVibe;
                                                   });
                                               }});
}

void CoverEdits::clearTheme()
{
    if (!session_.hasAlbum())
        return;
    // As in applyTheme the settings change lies outside the history, so a later undo brings back
    // the spreads but not the settings.
    session_.changeSettings([](AlbumSettings& settings) { settings = settingsWithoutCoverTheme(settings); });
    session_.changeSpreads(SpreadUpdate([](const SpreadList& present) { return spreadsWithoutCoverTheme(present); }));
}

} // namespace quillory
