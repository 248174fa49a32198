#pragma once
// The designer session: owns the open album (settings, photo pool and selection, undo history,
// the spread shown) and is the only place where the album changes. Beside it, and owned by
// it: the project's life, the notices, the automatic layout and the edits of the strip and
// the two editors. Views follow its signals and call its operations. Lives on the GUI thread.

#include "document/Album.h"
#include "document/History.h"
#include "layout/CoverPhotoFit.h"
#include "layout/EditorSpacing.h"
#include "session/LayoutArrangement.h"
#include "session/LayoutProposals.h"
#include "session/FrameEdits.h"
#include "session/NoticeBoard.h"
#include "session/ProjectLife.h"
#include "session/SpreadListEdits.h"
#include "session/SpacingEdit.h"
#include "session/ThemeName.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace quillory {

class Preferences;

// Photos imported so far out of those asked for, while an import runs.
struct ImportProgress {
    int done = 0;
    int total = 0;
};

class DesignerSession : public QObject {
    Q_OBJECT
public:
    static constexpr int kDisplayRequestDelayMs = 400;

    DesignerSession(ProjectStoreApi& store, ProjectFileApi& files, Preferences& preferences, QObject* parent = nullptr);
    ~DesignerSession() override;

    // ---- State --------------------------------------------------------------------------
    bool hasAlbum() const { return settings_.has_value(); }
    const std::optional<AlbumSettings>& settings() const { return settings_; }
    const PhotoList& photos() const { return photos_; }
    const History& history() const { return history_; }
    const SpreadList& spreads() const { return history_.present; }
    int activeIndex() const { return activeIndex_; }
    SpreadRef activeSpread() const;
    bool isLoading() const { return loadingGuard_; }
    bool isImporting() const { return importing_; }
    std::optional<ImportProgress> importProgress() const { return importProgress_; }
    const QList<PhotoRef>& poolSelection() const { return poolSelection_; }
    const QList<PhotoRef>& photosAwaitingOriginals() const { return photosAwaitingOriginals_; }
    ThemeName theme() const { return theme_; }
    // The project's life around the album: store key, autosave, project files, recent list.
    ProjectLife& project() { return project_; }
    const ProjectLife& project() const { return project_; }
    // The album as it stands, to save.
    Album snapshot() const;

    // ---- Album changes --------------------------------------------------------------------
    // One undoable step replacing the active spread by `edit`'s answer; no step when it answers
    // none or there is no spread.
    bool changeActiveSpread(const std::function<std::optional<Spread>(const Spread&)>& edit);
    // Every undoable edit: a new spread list, or a function of the present one. Answering the
    // present list itself records no step.
    void changeSpreads(const SpreadList& spreads);
    void changeSpreads(const SpreadUpdate& update);
    void undo();
    void redo();
    // Live edits: replace the present without a step, then record the list from before.
    void setSpreadsLive(const SpreadList& spreads);
    void commitLiveEdit(const SpreadList& before);
    void changeSettings(const std::function<void(AlbumSettings&)>& patch);
    void addPhotos(const QList<PhotoRef>& photos);
    void setPhotos(const PhotoList& photos);
    void setImporting(bool importing);
    void setActiveIndex(int index);

    // ---- Photo pool -------------------------------------------------------------------------
    // Import runs publish their progress here; importing is set while it is not none.
    void setImportProgress(std::optional<ImportProgress> progress);
    // Each deletion empties the photos' placements in one undoable step; the pool part is not
    // undone.
    void deletePhoto(const std::string& id);
    // Then the notice "Deleted {n} photo(s)"; the selection is emptied.
    void deleteSelectedPhotos();
    // After the "Delete all photos" confirmation: the pool emptied, covers without photos,
    // every page one empty full-page frame.
    QFuture<void> deleteAllPhotos();

    // ---- Pool selection and theme --------------------------------------------------------------
    void setPoolSelection(const QList<PhotoRef>& selection);
    void toggleTheme();

    // ---- Notices and confirmations ----------------------------------------------------------
    NoticeBoard& noticeBoard() { return noticeBoard_; }
    const NoticeBoard& noticeBoard() const { return noticeBoard_; }

    // ---- The album shown (opened, made and closed by the project's life) -----------------------
    // `album` in the place of the one before: a fresh history, the spread at `activeIndex`
    // active (one blank spread when it has none), its photos without originals awaiting them.
    void showAlbum(const Album& album, int activeIndex);
    void closeAlbum();

    // ---- Automatic layout: proposals, the layout picker, "Too many photos" ----------------------
    LayoutProposals& layout() { return layout_; }
    const LayoutProposals& layout() const { return layout_; }

    // ---- Spacing and page layouts -------------------------------------------------------------
    // The margin and gap sliders: a pointer drag is start, changes, end, and makes one undo
    // step; a change without a drag (keyboard) makes one step by itself. The settings change at
    // once and are not undone.
    void spacingDragStart();
    void spacingChange(const SpacingPatch& patch);
    void spacingDragEnd();
    bool isSpacingDragActive() const { return spacingDrag_.has_value(); }
    // "Even Out Gaps": the current spread's arrangement kept, its margins and gaps reset.
    void evenOutGaps();
    // "Apply to all spreads": every ordinary spread's arrangement kept, its margins and gaps
    // set to the album's current spacing; one undoable step.
    void applySpacingToAllSpreads();

    // ---- Previews ----------------------------------------------------------------------------
    // A continuous edit of the active spread (typing, a colour dragged, see also CoverEdits): each preview replaces
    // the present without a step; `endPreview` records one step from the list before the first
    // preview, none when nothing changed. A preview of another spread ends the one running.
    void previewActiveSpread(const std::function<std::optional<Spread>(const Spread&)>& edit);
    void endPreview();
    bool isPreviewing() const { return preview_.has_value(); }

    // ---- Placing the pool selection ("Add to spread") -------------------------------------------
    // Lays the current spread out with its own photos followed by the selected pool photos, or
    // puts them on the cover's front and back. Photos already there are placed again only when
    // the user confirms "Duplicate photos". The selection is emptied. Answers when placed.
    QFuture<void> arrangeWithSelection();

    // ---- Spread list (the spread strip's operations) ------------------------------------------
    SpreadListEdits& spreadListEdits() { return spreadListEdits_; }
    // Sets the active index; the layout picker closes when the active spread is another one.
    void showSpreadAt(int index);

    // ---- Spread editor: pages, frames, photos in frames, page backgrounds ------------------------
    FrameEdits& frameEdits() { return frameEdits_; }

    // A decoded picture's aspect differs from the photo's stored one by 0.002 or more: the
    // photo takes it and the crops of the frames showing it are clamped again.
    void correctPhotoAspect(const QString& photoId, double decodedWidth, double decodedHeight);

    // ---- Originals (DesignerSessionOriginals.cpp) ----------------------------------------------
    // Photos replaced by updated copies with the same ids (a reloaded or relinked original): each
    // keeps its place in the pool and every spread of the undo history shows the copy, without a
    // step; their bytes are written again by the next autosave.
    void replacePhotos(const std::vector<PhotoRef>& copies);
    // A pool photo whose file turned out to end early when its copies were made (an album
    // reopened, a display copy made later): it and every placement show the damaged mark from
    // now on, without a step. The album's records do not change.
    void markPhotoDamaged(const std::string& id);
    // The photos still waiting for their originals (the banner), after a search for them.
    void setPhotosAwaitingOriginals(const QList<PhotoRef>& photos);
    // "Later": the banner goes for this session; the photos stay marked.
    void dismissAwaitingOriginals();
    // The frame `frame` of the spread with id `spreadId` shows `photo` (added to the pool unless
    // there), centred at zoom 1 and unmirrored, its rotation kept: one step, then "Image
    // replaced". False when that frame no longer exists.
    bool setFrameImage(const std::string& spreadId, FrameKey frame, const PhotoRef& photo);

Q_SIGNALS:
    void albumOpenChanged();
    // A change of the album's values that the autosave writes.
    void albumEdited();
    void settingsChanged();
    void photosChanged();
    void spreadsChanged();
    void historyChanged();
    void activeIndexChanged();
    void importingChanged();
    void importProgressChanged();
    void poolSelectionChanged();
    void photosAwaitingOriginalsChanged();
    // Photos replaced by fresh copies with the same ids (see replacePhotos).
    void photosReplaced(const QList<quillory::PhotoRef>& copies);
    void themeChanged();
    // Placed photos of ordinary spreads whose display images should be loaded.
    void displayImagesWanted(const QList<quillory::PhotoRef>& photos);

private:
    // Puts the copies in the place of the photos with their ids: in the pool, the selection,
    // the photos awaiting originals and every spread list of the undo history.
    void swapInPhotoCopies(const std::vector<PhotoRef>& copies);
    void applyHistory(const HistoryAction& action);
    void albumValuesChanged();
    void scheduleDisplayRequest();
    void resetLayoutState();
    // The spread list with the active spread replaced.
    SpreadList withActiveSpread(SpreadRef spread) const;
    // Tells views that every album value changed at once (new, loaded or closed album).
    void announceAlbumReplaced(bool wasOpen);

    Preferences& preferences_;

    std::optional<AlbumSettings> settings_;
    PhotoList photos_;
    History history_;
    int activeIndex_ = 0;
    bool loadingGuard_ = false;
    bool importing_ = false;
    std::optional<ImportProgress> importProgress_;
    QList<PhotoRef> poolSelection_;
    NoticeBoard noticeBoard_;
    QList<PhotoRef> photosAwaitingOriginals_;
    ThemeName theme_;

    QTimer displayRequestTimer_;

    std::optional<SpacingDrag> spacingDrag_;
    struct Preview {
        SpreadList before;
        std::string spreadId;
    };
    std::optional<Preview> preview_;
    ProjectLife project_;
    LayoutProposals layout_{*this};
    FrameEdits frameEdits_{*this};
    SpreadListEdits spreadListEdits_{*this};
};

} // namespace quillory
