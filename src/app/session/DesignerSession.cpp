/*
 * Holds the state of the open album (settings, photos, spread history, active index) along with
 * the pool selection and theme, and signals its changes. Spread edits all pass through
 * applyHistory, which works out the next history, compares it with the current one and announces
 * only real differences. Settings and photos are replaced directly, so undo and redo do not touch
 * them. Spread and settings changes also start a timer that later asks for display images of the
 * placed photos.
 */
#include "session/DesignerSession.h"

#include "session/Preferences.h"
#include "session/SessionLog.h"
#include "session/ThemeName.h"

#include <algorithm>

Q_LOGGING_CATEGORY(lcSession, "quillory.session")

namespace quillory {

// ---- Construction ---------------------------------------------------------------------------

DesignerSession::DesignerSession(ProjectStoreApi& store, ProjectFileApi& files, Preferences& preferences, QObject* parent)
    : QObject(parent)
    , preferences_(preferences)
    , theme_(theme::fromPreference(preferences.value(prefkeys::kDesignerTheme).value_or(QString())))
    , project_(*this, store, files, preferences)
{
    // Precise timers: coarse ones may fire up to 5% early.
    displayRequestTimer_.setTimerType(Qt::PreciseTimer);
    // Starting a running timer restarts it, so a burst of edits leads to one request, a delay
    // after the last edit.
    displayRequestTimer_.setSingleShot(true);
    displayRequestTimer_.setInterval(kDisplayRequestDelayMs);
    connect(&displayRequestTimer_, &QTimer::timeout, this, [this] {
        QList<PhotoRef> placed;
        // A photo placed in several frames is asked for once. The spreads are read when the timer
        // fires, so the list fits the album as it is then.
        QSet<QString> seen;
        for (const auto& spread : spreads()) {
            // Photos on covers are not part of this request.
            if (spread->isCover())
                continue;
            for (const SlotList* page : {&spread->left, &spread->right})
                for (const auto& slot : *page)
                    if (slot->image && !seen.contains(QString::fromStdString(slot->image->id))) {
                        seen.insert(QString::fromStdString(slot->image->id));
                        placed.append(slot->image);
                    }
        }
        if (!placed.isEmpty())
            Q_EMIT displayImagesWanted(placed);
    });
}

DesignerSession::~DesignerSession() = default;

SpreadRef DesignerSession::activeSpread() const
{
    const auto& list = spreads();
    if (list.empty())
        return nullptr;
    // The index is clamped on reading too, so it cannot point past the end of the list.
    return list[clampActiveIndex(static_cast<std::size_t>(activeIndex_), list.size())];
}

Album DesignerSession::snapshot() const
{
    // Takes the present spreads without the undo and redo steps; with no settings yet, default
    // ones stand in.
    return Album{settings_.value_or(AlbumSettings{}), photos_, history_.present};
}

// ---- Album changes --------------------------------------------------------------------------

void DesignerSession::applyHistory(const HistoryAction& action)
{
    History next = reduceHistory(history_, action);
    const bool presentChanged = !next.present.isSameAs(history_.present);
    // Equal lengths can hide a changed last step, so that is compared as well. The comparison runs
    // only when the sizes match, so history_.past has a last entry whenever next.past has one.
    const bool stepsChanged = next.past.size() != history_.past.size() || next.future.size() != history_.future.size()
                              || (!next.past.empty() && !next.past.back().isSameAs(history_.past.back()));
    if (!presentChanged && !stepsChanged)
        return;
    history_ = std::move(next);
    // Done after history_ is replaced, since the limit is the new list's length; undoing an added
    // spread may leave the index past the end.
    const int clamped = static_cast<int>(clampActiveIndex(static_cast<std::size_t>(activeIndex_), spreads().size()));
    // The index is corrected and announced before the spreads are, so listeners to spreadsChanged
    // find a valid one.
    if (clamped != activeIndex_) {
        activeIndex_ = clamped;
        Q_EMIT activeIndexChanged();
    }
    Q_EMIT historyChanged();
    // A change of the steps alone updates undo and redo but does not count as an edit of the
    // album.
    if (presentChanged) {
        Q_EMIT spreadsChanged();
        albumValuesChanged();
        scheduleDisplayRequest();
    }
}

// A preview still running becomes its step first: another edit, or undo, follows what was seen.
void DesignerSession::changeSpreads(const SpreadList& spreads)
{
    endPreview();
    applyHistory(history::Set{spreads});
}

void DesignerSession::changeSpreads(const SpreadUpdate& update)
{
    endPreview();
    applyHistory(history::Set{update});
}

void DesignerSession::undo()
{
    endPreview();
    applyHistory(history::Undo{});
    // Another spread may stand at the active index now.
    layout_.closeLayoutPickerOfAnotherSpread();
}

void DesignerSession::redo()
{
    endPreview();
    applyHistory(history::Redo{});
    layout_.closeLayoutPickerOfAnotherSpread();
}
void DesignerSession::setSpreadsLive(const SpreadList& spreads)
{
    // Does not end a preview first, unlike changeSpreads.
    applyHistory(history::SetLive{spreads});
}
void DesignerSession::commitLiveEdit(const SpreadList& before)
{
    applyHistory(history::Commit{before});
}

void DesignerSession::changeSettings(const std::function<void(AlbumSettings&)>& patch)
{
    if (!settings_)
        return;
    // Patched in place with no comparison, so the signals go out even when the patch alters
    // nothing.
    patch(*settings_);
    Q_EMIT settingsChanged();
    albumValuesChanged();
    scheduleDisplayRequest();
}

void DesignerSession::addPhotos(const QList<PhotoRef>& photos)
{
    if (photos.isEmpty())
        return;
    // Appended without comparing ids; callers must leave out photos the pool already holds, as
    // CoverEdits::dropPhotos does.
    std::vector<PhotoRef> all = photos_.toVector();
    all.insert(all.end(), photos.begin(), photos.end());
    setPhotos(PhotoList(std::move(all)));
}

void DesignerSession::setPhotos(const PhotoList& photos)
{
    photos_ = photos;
    // Deleted photos no longer wait for their originals.
    if (!photosAwaitingOriginals_.isEmpty()) {
        QSet<std::string> ids;
        for (const PhotoRef& photo : photos_)
            if (photo)
                ids.insert(photo->id);
        // Null entries are dropped too, and the signal is sent only if something was removed.
        if (photosAwaitingOriginals_.removeIf([&ids](const PhotoRef& p) { return !p || !ids.contains(p->id); }) > 0)
            Q_EMIT photosAwaitingOriginalsChanged();
    }
    Q_EMIT photosChanged();
    albumValuesChanged();
}

void DesignerSession::setImporting(bool importing)
{
    if (importing_ == importing)
        return;
    importing_ = importing;
    Q_EMIT importingChanged();
    albumValuesChanged();
}

void DesignerSession::setActiveIndex(int index)
{
    // Selecting a spread closes the layout picker, even when it is the current one.
    layout_.closeLayoutPicker();
    const int length = static_cast<int>(spreads().size());
    // An empty list is handled apart because std::clamp needs low <= high and the upper limit
    // would be -1. With 3 spreads, 7 becomes 2 and -1 becomes 0.
    const int clamped = length == 0 ? 0 : std::clamp(index, 0, length - 1);
    if (clamped == activeIndex_)
        return;
    activeIndex_ = clamped;
    Q_EMIT activeIndexChanged();
}

void DesignerSession::albumValuesChanged()
{
    // Reached from changes of spreads, settings, photos and the importing flag, but not from the
    // active index, pool selection or theme.
    Q_EMIT albumEdited();
}

void DesignerSession::scheduleDisplayRequest()
{
    // Without an album no request is started.
    if (hasAlbum())
        displayRequestTimer_.start();
}

// ---- Pool selection and theme ----------------------------------------------------------------------

void DesignerSession::setPoolSelection(const QList<PhotoRef>& selection)
{
    // Not compared with the old selection, so setting an equal one signals again.
    poolSelection_ = selection;
    Q_EMIT poolSelectionChanged();
}

void DesignerSession::toggleTheme()
{
    theme_ = theme_ == ThemeName::Dark ? ThemeName::Light : ThemeName::Dark;
    // Saved under the key the constructor reads, so the next session starts with this theme.
    preferences_.setValue(prefkeys::kDesignerTheme, theme::preferenceValue(theme_));
    Q_EMIT themeChanged();
}

} // namespace quillory
