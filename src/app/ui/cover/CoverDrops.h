#pragma once
// What a drop or a click on a cover region does. A dragged side (its swap grip) swaps the
// two photos when it lands on the other side. Dropped image files are imported into the pool:
// two or more go to the front and the back, one to the side it landed on. Otherwise two or
// more selected pool photos fill the front and the back, or the dragged pool photo (its id
// as text), else the first selected one, goes to the side.

#include "layout/CoverPhotoFit.h"
#include "ui/common/DroppedFileImport.h"

#include <QObject>

class QMimeData;

namespace quillory {

struct ScreenServices;

class CoverDrops : public QObject {
    Q_OBJECT
public:
    static inline const QString kSideType = QStringLiteral("application/x-cover-side");

    explicit CoverDrops(ScreenServices& services, QObject* parent = nullptr);

    // Replaces the importer over the host's image pipeline.
    void setImporter(DroppedFileImporter importer) { importer_ = std::move(importer); }

    bool accepts(const QMimeData& data) const;
    // Acts on a drop on `side`; answers whether it was taken.
    bool drop(const QMimeData& data, CoverSide side);
    // A click on the side's region with pool photos selected.
    void click(CoverSide side);

    // The drag data of a side's swap grip, and reading it back.
    static QMimeData* sideData(CoverSide side);
    static std::optional<CoverSide> parseSide(const QMimeData& data);

private:
    ScreenServices& services_;
    DroppedFileImporter importer_;
};

} // namespace quillory
