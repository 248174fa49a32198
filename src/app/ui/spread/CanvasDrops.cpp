/*
 * Decides what a drop means from the drag's data, the session's pool selection and the place it
 * lands, then hands the work to the session's frame edits or arranging. Dragged frames travel as a
 * small JSON object that slotData writes and parseSlot reads. Dropped files take a longer path:
 * they are imported first and laid out when the import finishes.
 */
#include "ui/spread/CanvasDrops.h"

#include "document/Json.h"
#include "session/DesignerSession.h"
#include "session/PhotoServices.h"
#include "ui/ScreenServices.h"
#include "ui/common/DroppedFileImport.h"
#include "ui/common/DroppedFiles.h"
#include "ui/common/DroppedPoolPhoto.h"
#include "ui/spread/EditorSelection.h"

#include <QMimeData>
#include <QPointer>

namespace quillory {

CanvasDrops::CanvasDrops(ScreenServices& services, QObject* parent)
    : QObject(parent)
    , services_(services)
{
    importer_ = [this](const QList<PhotoFile>& files) { return importDroppedFiles(services_, files, this); };
}

// A broad test for use during the drag; drop looks closer and can still refuse. A pool selection
// alone is enough, whatever the drag carries.
bool CanvasDrops::accepts(const QMimeData& data) const
{
    const DesignerSession& session = services_.session;
    return data.hasFormat(kSlotType) || data.hasUrls() || data.hasText() || !session.poolSelection().isEmpty();
}

Qt::DropAction CanvasDrops::effect(const QMimeData& data)
{
    return data.hasFormat(kSlotType) ? Qt::MoveAction : Qt::CopyAction;
}

bool CanvasDrops::drop(const QMimeData& data, const DropTarget& target)
{
    if (!services_.session.hasAlbum())
        return false;
    return target.frame ? dropOnFrame(data, {target.side, *target.frame}) : dropOnPage(data, target.side);
}

bool CanvasDrops::dropOnFrame(const QMimeData& data, FrameKey key)
{
    DesignerSession& session = services_.session;
    // Slot data must be tried first: slotData also adds the photo's id as text, which could
    // otherwise be taken for a dragged pool photo.
    if (const std::optional<FrameKey> source = parseSlot(data)) {
        session.frameEdits().swapFramePhotos(*source, key);
        return true;
    }
    if (data.hasUrls())
        return dropFiles(droppedFiles(data), key.side);
    const QList<PhotoRef>& selected = session.poolSelection();
    // Several selected photos cannot go into one frame, so the spread is arranged with them
    // instead.
    if (selected.size() >= 2) {
        session.arrangeWithSelection();
        return true;
    }
    const PhotoRef photo = droppedPoolPhoto(data, session.photos(), selected);
    if (!photo)
        return false;
    session.frameEdits().placePhoto(key, photo);
    return true;
}

bool CanvasDrops::dropOnPage(const QMimeData& data, PageSide side)
{
    DesignerSession& session = services_.session;
    if (data.hasUrls())
        return dropFiles(droppedFiles(data), side);
    if (const std::optional<FrameKey> dragged = parseSlot(data)) {
        const SpreadRef spread = session.activeSpread();
        const Slot* frame = spread ? findFrame(*spread, *dragged) : nullptr;
        // The frame may be gone or empty by now, and then there is no photo to move.
        if (!frame || !frame->image)
            return false;
        session.frameEdits().dropFramePhotoOnPage(*dragged, side);
        return true;
    }
    // On the background a single selected photo is enough, where a frame needs two before it
    // arranges.
    if (!session.poolSelection().isEmpty()) {
        session.arrangeWithSelection();
        return true;
    }
    return false;
}

// True means the import has started, not that it succeeded. Files of other types are dropped from
// the list, and with no image left the drop is refused.
bool CanvasDrops::dropFiles(const QList<PhotoFile>& files, PageSide side)
{
    QList<PhotoFile> images;
    for (const PhotoFile& file : files)
        if (file.type.startsWith(QStringLiteral("image/")))
            images.append(file);
    if (images.isEmpty() || !importer_)
        return false;
    QPointer<DesignerSession> session(&services_.session);
    // The session as context makes this run on its thread. An import that brings no photos leaves
    // the page untouched.
    importer_(images).then(&services_.session, [session, side](const QList<PhotoRef>& photos) {
        if (session && !photos.isEmpty())
            session->frameEdits().dropPhotosOnPage(side, photos);
    });
    return true;
}

// The returned object has no parent, so it belongs to the caller until a drag takes it over.
QMimeData* CanvasDrops::slotData(FrameKey frame, const std::string& photoId)
{
    Json slot = Json::object();
    slot["pageKey"] = pageKey(frame.side);
    slot["slotIndex"] = frame.index;
    auto* data = new QMimeData;
    data->setData(kSlotType, QByteArray::fromStdString(slot.dump()));
    data->setText(QString::fromStdString(photoId));
    return data;
}

std::optional<FrameKey> CanvasDrops::parseSlot(const QMimeData& data)
{
    if (!data.hasFormat(kSlotType))
        return std::nullopt;
    // Parsing without exceptions turns malformed text into a discarded value, which fails the
    // object test below.
    const Json slot = Json::parse(data.data(kSlotType).toStdString(), nullptr, false);
    if (!slot.is_object() || !slot.contains("pageKey") || !slot.contains("slotIndex"))
        return std::nullopt;
    const Json& page = slot["pageKey"];
    const Json& index = slot["slotIndex"];
    if (!page.is_string() || !index.is_number_integer())
        return std::nullopt;
    const std::string key = page.get<std::string>();
    if (key != "left" && key != "right")
        return std::nullopt;
    // A pageKey of "right" with slotIndex 2 gives the right page's frame 2.
    return FrameKey{key == "right" ? PageSide::Right : PageSide::Left, index.get<int>()};
}

} // namespace quillory
