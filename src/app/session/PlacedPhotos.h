#pragma once
// Photos that are already on a spread or the cover, and the "Duplicate photos" question asked
// before they are placed again.

#include "document/Album.h"
#include "session/NoticeBoard.h"

#include <QList>
#include <QString>

#include <vector>

namespace quillory {

// A photo counts as already placed when a placed photo has its id, or its name and file size.
bool isAlreadyPlaced(const PoolPhoto& photo, const std::vector<PhotoRef>& placed);

struct PlacedSplit {
    QList<PhotoRef> duplicates; // already placed
    QList<PhotoRef> fresh;      // the others, in their order
};
PlacedSplit splitAlreadyPlaced(const QList<PhotoRef>& photos, const std::vector<PhotoRef>& placed);

// The "Duplicate photos" question: `firstLine`, the duplicates' names, and what Cancel does.
QString duplicatePhotosMessage(const QString& firstLine, const QList<PhotoRef>& duplicates);
ConfirmOptions duplicatePhotosOptions();

} // namespace quillory
