/*
 * Turns drops and clicks into CoverEdits calls. drop tries its sources in a fixed order, a dragged
 * side, image files, two or more selected photos, a single photo, and the first that applies
 * decides. Only the file import finishes later; the others edit before drop returns.
 */
#include "ui/cover/CoverDrops.h"

#include "session/CoverEdits.h"
#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/common/DroppedFiles.h"
#include "ui/common/DroppedPoolPhoto.h"

#include <QMimeData>
#include <QPointer>

namespace quillory {

CoverDrops::CoverDrops(ScreenServices& services, QObject* parent)
    : QObject(parent)
    , services_(services)
{
    importer_ = [this](const QList<PhotoFile>& files) { return importDroppedFiles(services_, files, this); };
}

bool CoverDrops::accepts(const QMimeData& data) const
{
    // With pool photos selected any drag is accepted, since drop can fall back on the selection.
    return data.hasFormat(kSideType) || data.hasUrls() || data.hasText() || !services_.session.poolSelection().isEmpty();
}

bool CoverDrops::drop(const QMimeData& data, CoverSide side)
{
    DesignerSession& session = services_.session;
    if (!session.hasAlbum())
        return false;
    CoverEdits edits(session);
    if (data.hasFormat(kSideType)) {
        const std::optional<CoverSide> dragged = parseSide(data);
        if (dragged && *dragged != side)
            edits.swapPhotos();
        // A side dropped on itself, or one that cannot be read, counts as taken but changes
        // nothing.
        return true;
    }
    QList<PhotoFile> images;
    if (data.hasUrls())
        for (const PhotoFile& file : droppedFiles(data))
            if (file.type.startsWith(QStringLiteral("image/")))
                images.append(file);
    // Files of other types were left out above; if none remain, the drop goes on to the selection
    // and the text.
    if (!images.isEmpty()) {
        if (!importer_)
            return false;
        // The import may end after the session is gone, so the callback checks a guarded pointer
        // and builds its own CoverEdits.
        QPointer<DesignerSession> target(&session);
        importer_(images).then(&session, [target, side](const QList<PhotoRef>& photos) {
            if (target && !photos.isEmpty())
                CoverEdits(*target).dropPhotos(side, photos);
        });
        return true;
    }
    const QList<PhotoRef> selected = session.poolSelection();
    // The side dropped on plays no part here, and photos after the second are ignored.
    if (selected.size() >= 2) {
        edits.setPhoto(CoverSide::Front, selected[0]);
        edits.setPhoto(CoverSide::Back, selected[1]);
        return true;
    }
    const PhotoRef photo = droppedPoolPhoto(data, session.photos(), selected);
    if (!photo)
        return false;
    edits.setPhoto(side, photo);
    return true;
}

void CoverDrops::click(CoverSide side)
{
    CoverEdits edits(services_.session);
    const QList<PhotoRef> selected = services_.session.poolSelection();
    if (selected.size() >= 2) {
        edits.setPhoto(CoverSide::Front, selected[0]);
        edits.setPhoto(CoverSide::Back, selected[1]);
    } else if (selected.size() == 1) {
        edits.setPhoto(side, selected[0]);
    }
}

QMimeData* CoverDrops::sideData(CoverSide side)
{
    // The caller owns the result until it hands it on, for instance to a QDrag.
    auto* data = new QMimeData;
    data->setData(kSideType, side == CoverSide::Back ? QByteArrayLiteral("back") : QByteArrayLiteral("front"));
    return data;
}

std::optional<CoverSide> CoverDrops::parseSide(const QMimeData& data)
{
    const QByteArray side = data.data(kSideType).trimmed();
    if (side == "back")
        return CoverSide::Back;
    if (side == "front")
        return CoverSide::Front;
    return std::nullopt;
}

} // namespace quillory
