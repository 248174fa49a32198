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

bool CanvasDrops::accepts(const QMimeData& data) const
{
    const DesignerSession& session = services_.session;
    return data.hasFormat(kSlotType) || data.hasUrls() || data.hasText() || session.dragSource().has_value()
           || !session.poolSelection().isEmpty();
}

Qt::DropAction CanvasDrops::effect() const
{
    return services_.session.dragSource() ? Qt::MoveAction : Qt::CopyAction;
}

bool CanvasDrops::drop(const QMimeData& data, const DropTarget& target)
{
    if (!services_.session.hasAlbum())
        return false;
    return target.frame ? dropOnFrame(data, {target.rightPage, *target.frame}) : dropOnPage(data, target.rightPage);
}

bool CanvasDrops::dropOnFrame(const QMimeData& data, FrameKey key)
{
    const bool rightPage = key.rightPage;
    DesignerSession& session = services_.session;
    if (const std::optional<FrameKey> source = parseSlot(data)) {
        session.swapFramePhotos(*source, key);
        session.setDragSource(std::nullopt);
        return true;
    }
    if (data.hasUrls())
        return dropFiles(droppedFiles(data), rightPage);
    if (session.dragSource()) {
        session.placePhoto(key, nullptr);
        return true;
    }
    const QList<PhotoRef>& selected = session.poolSelection();
    if (selected.size() >= 2) {
        session.arrangeWithSelection();
        return true;
    }
    const PhotoRef photo = droppedPoolPhoto(data, session.photos(), selected);
    if (!photo)
        return false;
    session.placePhoto(key, photo);
    return true;
}

bool CanvasDrops::dropOnPage(const QMimeData& data, bool rightPage)
{
    DesignerSession& session = services_.session;
    if (data.hasUrls())
        return dropFiles(droppedFiles(data), rightPage);
    if (const std::optional<DragSource> dragged = session.dragSource()) {
        const SpreadRef spread = session.activeSpread();
        const Slot* frame = spread ? findFrame(*spread, FrameKey{dragged->rightPage, dragged->slotIndex}) : nullptr;
        if (!frame || !frame->image) {
            session.setDragSource(std::nullopt);
            return false;
        }
        session.dropPhotosOnPage(rightPage, {frame->image});
        return true;
    }
    if (!session.poolSelection().isEmpty()) {
        session.arrangeWithSelection();
        return true;
    }
    return false;
}

bool CanvasDrops::dropFiles(const QList<PhotoFile>& files, bool rightPage)
{
    QList<PhotoFile> images;
    for (const PhotoFile& file : files)
        if (file.type.startsWith(QStringLiteral("image/")))
            images.append(file);
    if (images.isEmpty() || !importer_)
        return false;
    QPointer<DesignerSession> session(&services_.session);
    importer_(images).then(&services_.session, [session, rightPage](const QList<PhotoRef>& photos) {
        if (session && !photos.isEmpty())
            session->dropPhotosOnPage(rightPage, photos);
    });
    return true;
}

QMimeData* CanvasDrops::slotData(FrameKey frame, const std::string& photoId)
{
    Json slot = Json::object();
    slot["pageKey"] = frame.rightPage ? "right" : "left";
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
    return FrameKey{key == "right", index.get<int>()};
}

} // namespace quillory
