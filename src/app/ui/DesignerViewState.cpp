/*
 * Holds the view state that screens share and announces each change. Every setter ignores a value
 * equal to the current one, and otherwise stores it before emitting, so that slots read the new
 * value. Two session signals drive it as well: one resets state when the album goes, the other
 * swaps in replaced photos, both by way of the same setters.
 */
#include "ui/DesignerViewState.h"

#include "session/DesignerSession.h"

namespace quillory {

DesignerViewState::DesignerViewState(DesignerSession& session, QObject* parent)
    : QObject(parent)
{
    // Connected before the screens are made, so that they see the state already closed.
    connect(&session, &DesignerSession::albumOpenChanged, this, [this, &session] {
        if (!session.hasAlbum())
            albumClosed();
    });
    connect(&session, &DesignerSession::photosReplaced, this, &DesignerViewState::followCopies);
}

void DesignerViewState::setEditorPhoto(const PhotoRef& photo)
{
    if (editorPhoto_ == photo)
        return;
    editorPhoto_ = photo;
    Q_EMIT editorPhotoChanged();
}

void DesignerViewState::setQuickLookPhoto(const PhotoRef& photo)
{
    if (quickLookPhoto_ == photo)
        return;
    quickLookPhoto_ = photo;
    Q_EMIT quickLookPhotoChanged();
}

void DesignerViewState::setFileMenuOpen(bool open)
{
    if (fileMenuOpen_ == open)
        return;
    fileMenuOpen_ = open;
    Q_EMIT fileMenuOpenChanged();
}

void DesignerViewState::setTipsOpen(bool open)
{
    if (tipsOpen_ == open)
        return;
    tipsOpen_ = open;
    Q_EMIT tipsOpenChanged();
}

void DesignerViewState::setPropertiesCollapsed(bool collapsed)
{
    if (propertiesCollapsed_ == collapsed)
        return;
    propertiesCollapsed_ = collapsed;
    Q_EMIT propertiesCollapsedChanged();
}

// Leaves the file menu and the folded dock as they are. Going through the setters means that only
// what was really set sends a signal.
void DesignerViewState::albumClosed()
{
    // The designer's windows close with the album.
    setEditorPhoto(nullptr);
    setTipsOpen(false);
    setQuickLookPhoto(nullptr);
}

void DesignerViewState::followCopies(const QList<PhotoRef>& copies)
{
    for (const PhotoRef& copy : copies) {
        // Copies are matched by id, and the two photos are checked separately because both may
        // show the same one. An unset photo stays unset.
        if (editorPhoto_ && editorPhoto_->id == copy->id)
            setEditorPhoto(copy);
        if (quickLookPhoto_ && quickLookPhoto_->id == copy->id)
            setQuickLookPhoto(copy);
    }
}

} // namespace quillory
