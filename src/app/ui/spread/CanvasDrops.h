#pragma once
// What a drop on the spread does: on a frame, the first that applies of a frame swap (a
// dragged frame's slot data), dropped files, the dragged frame, two or more selected pool
// photos, the dragged or first selected pool photo; on a page's background, dropped files,
// the dragged frame's photo, or the selected pool photos. Also the drag data a frame's swap
// grip carries.

#include "document/Album.h"
#include "layout/EditorSpacing.h"
#include "session/ImagePipeline.h"
#include "ui/common/DroppedFileImport.h"

#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class QMimeData;

namespace quillory {

struct ScreenServices;

// Where a drop lands: a page, and on it a frame or the background.
struct DropTarget {
    PageSide side = PageSide::Left;
    std::optional<int> frame;
};

class CanvasDrops : public QObject {
    Q_OBJECT
public:
    static inline const QString kSlotType = QStringLiteral("application/x-album-slot");

    using Importer = DroppedFileImporter;

    explicit CanvasDrops(ScreenServices& services, QObject* parent = nullptr);

    // Replaces the importer over the host's image pipeline.
    void setImporter(Importer importer) { importer_ = std::move(importer); }

    // Whether a drag carrying `data` can be dropped on the spread, and with which effect:
    // move for a frame's photo, else copy.
    bool accepts(const QMimeData& data) const;
    static Qt::DropAction effect(const QMimeData& data);
    // Acts on a drop; answers whether it was taken.
    bool drop(const QMimeData& data, const DropTarget& target);

    // The drag data of a frame's photo, and reading it back.
    static QMimeData* slotData(FrameKey frame, const std::string& photoId);
    static std::optional<FrameKey> parseSlot(const QMimeData& data);

private:
    bool dropOnFrame(const QMimeData& data, FrameKey frame);
    bool dropOnPage(const QMimeData& data, PageSide side);
    // Imports the image files among `files` and lays the page out with them.
    bool dropFiles(const QList<PhotoFile>& files, PageSide side);

    ScreenServices& services_;
    Importer importer_;
};

} // namespace quillory
