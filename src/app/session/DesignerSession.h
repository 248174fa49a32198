#pragma once
// The designer session: owns the open album (settings, photo pool, undo history of the
// spreads) and the transient state around it, and is the only place where the album
// changes. Views follow its signals and call its operations. Lives on the GUI thread.

#include "document/Album.h"
#include "document/History.h"
#include "layout/CoverPhotoFit.h"
#include "layout/EditorSpacing.h"
#include "session/LayoutArrangement.h"
#include "session/LayoutPicker.h"
#include "session/NoticeBoard.h"
#include "session/PhotoAnalysis.h"
#include "session/ProjectFileApi.h"
#include "session/ProjectStoreApi.h"
#include "session/SpacingEdit.h"
#include "session/ThemeName.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

namespace quillory {

class Preferences;

struct OpenProgress {
    int done = 0;
    int total = 0;
    QString title() const;
    QString label() const;
    int percent() const;
    QString count() const;
};

// Photos imported so far out of those asked for, while an import runs.
struct ImportProgress {
    int done = 0;
    int total = 0;
};

struct DragSource {
    bool rightPage = false;
    int slotIndex = 0;
};

struct ContextMenuTarget {
    QPoint position;
    std::optional<bool> rightPage; // a frame's page, or none for a cover photo
    int slotIndex = -1;
    QString coverSide; // "back" | "front" for a cover photo
};

class DesignerSession : public QObject {
    Q_OBJECT
public:
    static constexpr int kAutosaveDelayMs = 800;
    static constexpr int kDisplayRequestDelayMs = 400;
    static inline const QString kFallbackProjectKey = QStringLiteral("__autosave__");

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
    std::optional<QString> currentProjectKey() const { return currentProjectKey_; }
    const QSet<QString>& persistedPhotoIds() const { return persistedPhotoIds_; }
    bool isLoading() const { return loadingGuard_; }
    bool isImporting() const { return importing_; }
    std::optional<ImportProgress> importProgress() const { return importProgress_; }
    std::optional<qint64> lastSaved() const { return lastSaved_; }
    const QList<PhotoRef>& poolSelection() const { return poolSelection_; }
    PhotoRef editorPhoto() const { return editorPhoto_; }
    std::optional<DragSource> dragSource() const { return dragSource_; }
    std::optional<ContextMenuTarget> contextMenu() const { return contextMenu_; }
    PhotoRef quickLookPhoto() const { return quickLookPhoto_; }
    std::optional<OpenProgress> openProgress() const { return openProgress_; }
    const QList<PhotoRef>& photosAwaitingOriginals() const { return photosAwaitingOriginals_; }
    const QList<RecentProject>& recentProjects() const { return recentProjects_; }
    ThemeName theme() const { return theme_; }
    bool isFileMenuOpen() const { return fileMenuOpen_; }
    bool isTipsOpen() const { return tipsOpen_; }
    bool isPropertiesCollapsed() const { return propertiesCollapsed_; }
    bool hasPendingAutosave() const { return autosaveTimer_.isActive(); }

    // ---- Album changes --------------------------------------------------------------------
    // Every undoable edit: a new spread list, or a function of the present one. Answering the
    // present list itself records no step.
    void changeSpreads(const SpreadList& spreads);
    void changeSpreads(const SpreadUpdate& update);
    void undo();
    void redo();
    // Live edits: replace the present without a step, then record the list from before.
    void setSpreadsLive(const SpreadList& spreads);
    void commitLiveEdit(const SpreadList& before);
    // One undoable step replacing the active spread by `edit`'s answer; no step when it answers
    // none or there is no spread. Public for the edit classes that keep their rules outside.
    bool changeActiveSpread(const std::function<std::optional<Spread>(const Spread&)>& edit);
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

    // ---- Transient state ------------------------------------------------------------------
    void setPoolSelection(const QList<PhotoRef>& selection);
    void setEditorPhoto(const PhotoRef& photo);
    void setDragSource(std::optional<DragSource> source);
    void setContextMenu(std::optional<ContextMenuTarget> target);
    void setQuickLookPhoto(const PhotoRef& photo);
    void setFileMenuOpen(bool open);
    void setTipsOpen(bool open);
    void setPropertiesCollapsed(bool collapsed);
    void toggleTheme();

    // ---- Notices and confirmations ----------------------------------------------------------
    NoticeBoard& noticeBoard() { return noticeBoard_; }
    const NoticeBoard& noticeBoard() const { return noticeBoard_; }

    // ---- Album lifecycle and persistence ------------------------------------------------------
    // Loads the recent projects and collects unreferenced photo bytes.
    void start();
    void startProject(const AlbumSettings& settings);
    // `key` is the store key when the album came from the store; albums from files get a new key.
    // `savedAt`: when the stored copy was last saved (shown as "Saved HH:MM"), when known. The
    // spread that was active when the project was last closed becomes active again.
    QFuture<void> loadAlbum(const Album& album, const std::optional<QString>& key, std::optional<qint64> savedAt = std::nullopt);
    void goHome();
    QFuture<void> saveToStore();
    // Saves a project file; a file name typed instead of the offered one renames the album.
    QFuture<void> saveToFile(bool light);
    QFuture<void> openFile();
    QFuture<void> openRecent(const QString& key);
    QFuture<void> deleteRecent(const QString& key, const QString& name);
    QFuture<void> reloadRecentProjects();
    // Writes a pending autosave now; answers the write (already finished when none was due).
    QFuture<void> flushAutosave();

    // ---- Automatic layout -------------------------------------------------------------------
    // Lays the current spread out with `photos` (the spread's own photos followed by the new
    // ones): more than 24 open the "Too many photos" dialog; otherwise the photos are analysed,
    // the best edge-to-edge proposal is applied as one step and the picker opens with the
    // analysed photos. A result that arrives after a later request, or after the current
    // spread changed or was replaced, is dropped. Answers when the request is settled.
    QFuture<void> arrangeSpread(const std::vector<PhotoRef>& photos);
    // Replaces both pages of the current spread (never the cover) in one undoable step, when it
    // is still the spread `spreadId` the proposal was made for.
    void applyLayoutCandidate(const std::string& spreadId, const std::vector<PhotoRef>& photos, const LayoutCandidate& candidate);
    PhotoAnalyser& photoAnalyser() { return analyser_; }
    bool isLayoutBusy() const { return layoutBusy_; }
    int layoutRequestNumber() const { return layoutRequest_; }
    const LayoutPicker& layoutPicker() const { return layoutPicker_; }
    // Shown while busy, or while open with proposals.
    bool isLayoutPickerShown() const;
    // The proposals of the picker's tab for its photos, with the album's current size and spacing.
    const std::vector<LayoutCandidate>& layoutPickerCandidates() const;
    // Opens the picker for the current ordinary spread with two or more photos; closes it
    // otherwise. The picker belongs to that spread: it closes as soon as another spread is the
    // current one.
    void openLayoutPicker(std::vector<PhotoRef> photos);
    void closeLayoutPicker();
    void setLayoutPickerStyle(LayoutStyle style);
    // Applies the picker's proposal at `index` with the picker's photos; the picker stays open.
    // Refused unless the picker is still open for the spread `spreadId` and it is the current one.
    void chooseLayoutCandidate(const std::string& spreadId, int index);
    std::optional<TooManyPhotosDialog> tooManyPhotosDialog() const { return tooManyPhotos_; }
    void dismissTooManyPhotos();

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
    // Lays a page out by the page template `templateId` ("full", "vsplit", … "grid6").
    void applyPageTemplate(bool rightPage, const QString& templateId);
    // "Remove photo & reflow page".
    void reflowPage(FrameKey frame);
    // The photo of the frame being dragged dropped on a page's background: that page is laid
    // out again with it.
    void dropDraggedPhotoOnPage(bool rightPage);

    // ---- Previews ----------------------------------------------------------------------------
    // A continuous edit of the active spread (typing, a colour dragged): each preview replaces
    // the present without a step; `endPreview` records one step from the list before the first
    // preview, none when nothing changed. A preview of another spread ends the one running.
    void previewActiveSpread(const std::function<std::optional<Spread>(const Spread&)>& edit);
    void endPreview();
    bool isPreviewing() const { return preview_.has_value(); }

    // ---- Start-up (DesignerSessionStartup.cpp) ----------------------------------------------------
    // Opens the project file at `path` (named on the command line) as openFile opens a chosen
    // one, relinking originals with the open progress; a file that cannot be read leaves the
    // session as it was and shows "Invalid project file".
    QFuture<void> openFilePath(const QString& path);
    // "Start fresh" after a failure: deletes the record kept under the fallback key; a failure
    // is ignored.
    QFuture<void> clearFallbackRecord();

    // ---- Placing the pool selection ("Add to spread") -------------------------------------------
    // Lays the current spread out with its own photos followed by the selected pool photos, or
    // puts them on the cover's front and back. Photos already there are placed again only when
    // the user confirms "Duplicate photos". The selection is emptied. Answers when placed.
    QFuture<void> arrangeWithSelection();

    // ---- Spread list (the spread strip's operations) ------------------------------------------
    // Each change of the list is one undoable step; the active index follows the changed item.
    // Selecting a spread also closes the layout picker.
    void selectSpread(int index);
    void addSpread();
    // Only while the list does not begin with a cover; then the notice "Cover added".
    void addCover();
    // Ordinary spreads only: the copy follows its source with new ids; "Spread duplicated".
    void duplicateSpread(int index);
    // Ordinary spreads only; `step` is -1 or +1 and never passes the cover or the list's end.
    void moveSpread(int index, int step);
    // The cover stays first: a move onto it lands at 1, and the cover itself is never moved.
    void reorderSpread(int from, int to);
    // Never the last remaining item; the active index becomes the item before. Deleting an item
    // that holds photos shows "Spread deleted" (or "Cover deleted") with "Undo", which brings
    // the item back.
    void deleteSpread(int index);

    // ---- Spread editor: frames (DesignerSessionFrames.cpp) ---------------------------------------
    // Each change is one undoable step of the current ordinary spread and closes the layout
    // picker; a change that leaves the pages as they were records nothing.
    void updateFrames(bool rightPage, const SlotList& frames);
    void updateFrames(const SlotList& left, const SlotList& right);
    // Ctrl+A, or a box selection that covers every photo frame: the layout picker opens with
    // the spread's photos when there are two or more, else closes.
    void selectAllFrames();
    // Mirrors the current spread; notice "Spread flipped".
    void flipSpread();
    // The "Frame" button: answers the new frame's index on the left page, or -1.
    int addEmptyFrame();
    // Removes the frames (with their photos); nothing else moves.
    void removeFrames(const std::vector<FrameKey>& frames);
    // The photo inside a frame: zoom by ±0.1, rotate by degrees, mirror, and a pan's final crop.
    void zoomFramePhoto(FrameKey frame, double delta);
    void rotateFramePhoto(FrameKey frame, double degrees);
    void flipFramePhoto(FrameKey frame, bool horizontal);
    void setFrameCrop(FrameKey frame, Point crop);
    // A decoded picture's aspect differs from the photo's stored one by 0.002 or more: the
    // photo takes it and the crops of the frames showing it are clamped again.
    void correctPhotoAspect(const QString& photoId, double decodedWidth, double decodedHeight);

    // ---- Photos in frames (DesignerSessionFramePhotos.cpp) ---------------------------------------
    // One photo into a frame (asking "Duplicate photo" first when already on the spread), or,
    // while a frame is being dragged, the swap of the two frames' photos.
    QFuture<void> placePhoto(FrameKey frame, const PhotoRef& photo);
    void swapFramePhotos(FrameKey a, FrameKey b);
    // Photos dropped from the desktop onto a page (already imported; asking "Duplicate photos"
    // first), or the dragged frame's photo: the spread is laid out again with them.
    QFuture<void> dropPhotosOnPage(bool rightPage, const QList<PhotoRef>& photos);

    // ---- Page backgrounds (DesignerSessionBackgrounds.cpp) ---------------------------------------
    // The current ordinary spread's `bgLeft` or `bgRight`; one undoable step.
    void setPageBackground(bool rightPage, const QString& colour);
    // The same as a preview (see `previewActiveSpread`).
    void previewPageBackground(bool rightPage, const QString& colour);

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
    // The next autosave writes the bytes of every photo again.
    void forgetStoredPhotoBytes();
    // The frame `frame` of the spread with id `spreadId` shows `photo` (added to the pool unless
    // there), centred at zoom 1 and unmirrored, its rotation kept: one step, then "Image
    // replaced". False when that frame no longer exists.
    bool setFrameImage(const std::string& spreadId, FrameKey frame, const PhotoRef& photo);

private:
    // Sets the active index; the layout picker closes when the active spread is another one.
    void showSpreadAt(int index);
    // "Undo" of a deleted spread: the step is undone while nothing else has changed the list
    // since; otherwise the spread goes back to its place as a step of its own.
    void restoreDeletedSpread(const SpreadRef& spread, int index, const SpreadList& afterDeletion);

Q_SIGNALS:
    void albumOpenChanged();
    void settingsChanged();
    void photosChanged();
    void spreadsChanged();
    void historyChanged();
    void activeIndexChanged();
    void importingChanged();
    void importProgressChanged();
    void lastSavedChanged();
    void transientStateChanged();
    void openProgressChanged();
    void recentProjectsChanged();
    void themeChanged();
    // The layout picker, the busy flag or the "Too many photos" dialog changed.
    void layoutStateChanged();
    // Placed photos of ordinary spreads whose display images should be loaded.
    void displayImagesWanted(const QList<quillory::PhotoRef>& photos);

private:
    // Puts the copies in the place of the photos with their ids: in the pool, the transient
    // state and every spread list of the undo history.
    void swapInPhotoCopies(const std::vector<PhotoRef>& copies);
    void applyHistory(const HistoryAction& action);
    void albumValuesChanged();
    void scheduleDisplayRequest();
    QFuture<void> runAutosave();
    Album snapshot() const;
    void setOpenProgress(std::optional<OpenProgress> progress);
    void finishLoad(const Album& album, const QString& key, std::optional<qint64> savedAt);
    // Keeps the active spread of the open project in the preferences, for its next opening.
    void rememberActiveSpread();
    void replaceWithClosedState();
    void resetLayoutState();
    // Closes the picker when the current spread is no longer the one it was opened for.
    void closeLayoutPickerOfAnotherSpread();
    void setLayoutBusy(bool busy);
    // The spread list with the active spread replaced.
    SpreadList withActiveSpread(SpreadRef spread) const;
    // Tells views that every album value changed at once (new, loaded or closed album).
    void announceAlbumReplaced(bool wasOpen);

    ProjectStoreApi& store_;
    ProjectFileApi& files_;
    Preferences& preferences_;

    std::optional<AlbumSettings> settings_;
    PhotoList photos_;
    History history_;
    int activeIndex_ = 0;
    std::optional<QString> currentProjectKey_;
    QSet<QString> persistedPhotoIds_;
    bool loadingGuard_ = false;
    bool importing_ = false;
    std::optional<ImportProgress> importProgress_;
    std::optional<qint64> lastSaved_;
    QList<PhotoRef> poolSelection_;
    PhotoRef editorPhoto_;
    std::optional<DragSource> dragSource_;
    std::optional<ContextMenuTarget> contextMenu_;
    PhotoRef quickLookPhoto_;
    NoticeBoard noticeBoard_;
    std::optional<OpenProgress> openProgress_;
    QList<PhotoRef> photosAwaitingOriginals_;
    QList<RecentProject> recentProjects_;
    ThemeName theme_;
    bool fileMenuOpen_ = false;
    bool tipsOpen_ = false;
    bool propertiesCollapsed_ = false;
    int loadGeneration_ = 0;

    QTimer autosaveTimer_;
    QTimer displayRequestTimer_;

    PhotoAnalyser analyser_;
    LayoutPicker layoutPicker_;
    bool layoutBusy_ = false;
    int layoutRequest_ = 0;
    std::optional<TooManyPhotosDialog> tooManyPhotos_;
    std::optional<SpacingDrag> spacingDrag_;
    struct Preview {
        SpreadList before;
        std::string spreadId;
    };
    std::optional<Preview> preview_;
};

} // namespace quillory
