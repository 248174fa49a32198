#pragma once
// The cover editor's operations on the current spread when it is the cover: photos, logo, the
// photo adjustments of the two sides and the cover themes. Each edit is one undoable step of the
// session, none when the cover comes out unchanged; the session's own effects (pool, selection,
// notices) follow as the editor expects. Holds nothing of its own: make one where needed.

#include "document/Album.h"
#include "layout/CoverPhotoFit.h"

#include <QList>

#include <functional>

namespace quillory {

class DesignerSession;
struct CoverTheme;

class CoverEdits {
public:
    explicit CoverEdits(DesignerSession& session);

    void patch(const std::function<void(CoverFields&)>& patch);
    // The same as a preview of the session (typing, a colour dragged).
    void preview(const std::function<void(CoverFields&)>& patch);

    // Also clears the pool selection.
    void setPhoto(CoverSide side, const PhotoRef& photo);
    void clearPhoto(CoverSide side);
    void swapPhotos();
    void setLogo(const PhotoRef& photo);
    void clearLogo();
    void zoomPhoto(CoverSide side, double delta);
    void rotatePhoto(CoverSide side, double degrees);
    void flipPhoto(CoverSide side, bool horizontal);
    void setCrop(CoverSide side, Point crop);
    // Photos imported from files dropped on a side: all join the pool (one the pool already
    // holds is placed as the pool's own entry); then the pool selection is cleared.
    void dropPhotos(CoverSide side, const QList<PhotoRef>& photos);

    // The theme's colours and type on every cover and its background on every other spread
    // (one undoable step); the album's `spreadBg` and `activeVibe` change without undo. A notice
    // says how many backgrounds changed, with "Undo".
    void applyTheme(const CoverTheme& theme);
    // "Clear vibe": neutral covers and white spreads (one step); photos, logo, texts and the
    // type preset stay.
    void clearTheme();

private:
    bool onCover() const;

    DesignerSession& session_;
};

} // namespace quillory
