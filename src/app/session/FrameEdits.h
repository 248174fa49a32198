#pragma once
// The spread editor's edits of the current ordinary spread: its pages, frames, the photos in
// them and the page backgrounds. Each change is one undoable step of the session and closes
// the layout picker; a change that leaves the pages as they were records nothing. The rules
// themselves are those of layout/SpreadEdits and session/PageOperations.

#include "document/Album.h"
#include "layout/EditorSpacing.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quillory {

class DesignerSession;

class FrameEdits {
public:
    explicit FrameEdits(DesignerSession& session)
        : session_(session)
    {
    }

    void updateFrames(PageSide side, const SlotList& frames);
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

    // One photo into a frame, asking "Duplicate photo" first when already on the spread.
    QFuture<void> placePhoto(FrameKey frame, const PhotoRef& photo);
    // A frame dragged onto another: the two frames' photos change places.
    void swapFramePhotos(FrameKey a, FrameKey b);
    // Photos dropped from the desktop onto a page (already imported; asking "Duplicate photos"
    // first): the spread is laid out again with them.
    QFuture<void> dropPhotosOnPage(PageSide side, const QList<PhotoRef>& photos);
    // The photo of the dragged frame `from` dropped on a page's background: that page is laid
    // out again with it.
    void dropFramePhotoOnPage(FrameKey from, PageSide side);
    // Lays a page out by the page template `templateId` ("full", "vsplit", … "grid6").
    void applyPageTemplate(PageSide side, const QString& templateId);
    // "Remove photo & reflow page".
    void reflowPage(FrameKey frame);

    // The current ordinary spread's `bgLeft` or `bgRight`; one undoable step.
    void setPageBackground(PageSide side, const QString& colour);
    // The same as a preview (see DesignerSession::previewActiveSpread).
    void previewPageBackground(PageSide side, const QString& colour);

private:
    // The current ordinary spread, or none (no album, or the cover).
    SpreadRef ordinarySpread() const;
    void editFrame(FrameKey key, const std::function<std::optional<Slot>(const Slot&)>& edit);

    DesignerSession& session_;
};

} // namespace quillory
