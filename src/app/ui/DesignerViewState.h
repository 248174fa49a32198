#pragma once
// What the designer's screens show around the album but never store: the photo the editor
// points at, the quick look, the file menu, the tips window and the folded properties dock.
// Each has its own change signal. Closing the album closes the windows and forgets the
// photos; a photo replaced by a fresh copy is followed.

#include "document/Album.h"
#include "layout/EditorSpacing.h"

#include <QObject>

namespace quillory {

class DesignerSession;

class DesignerViewState : public QObject {
    Q_OBJECT
public:
    explicit DesignerViewState(DesignerSession& session, QObject* parent = nullptr);

    // The photo of the frame last pressed in the spread editor (the quick look's fallback).
    PhotoRef editorPhoto() const { return editorPhoto_; }
    void setEditorPhoto(const PhotoRef& photo);
    PhotoRef quickLookPhoto() const { return quickLookPhoto_; }
    void setQuickLookPhoto(const PhotoRef& photo);
    bool isFileMenuOpen() const { return fileMenuOpen_; }
    void setFileMenuOpen(bool open);
    bool isTipsOpen() const { return tipsOpen_; }
    void setTipsOpen(bool open);
    bool isPropertiesCollapsed() const { return propertiesCollapsed_; }
    void setPropertiesCollapsed(bool collapsed);
    // Asks the spread editor to select a frame of the spread shown (a print check's finding).
    void requestFrame(FrameKey key) { Q_EMIT frameRequested(key); }

Q_SIGNALS:
    void editorPhotoChanged();
    void quickLookPhotoChanged();
    void fileMenuOpenChanged();
    void tipsOpenChanged();
    void propertiesCollapsedChanged();
    void frameRequested(quillory::FrameKey key);

private:
    void albumClosed();
    void followCopies(const QList<quillory::PhotoRef>& copies);

    PhotoRef editorPhoto_;
    PhotoRef quickLookPhoto_;
    bool fileMenuOpen_ = false;
    bool tipsOpen_ = false;
    bool propertiesCollapsed_ = false;
};

} // namespace quillory
