/*
 * Matches the drop's text exactly against the pool's ids; text that matches none falls back to the
 * selection, just like a drop without text.
 */
#include "ui/common/DroppedPoolPhoto.h"

#include <QMimeData>

namespace quillory {

PhotoRef droppedPoolPhoto(const QMimeData& data, const PhotoList& pool, const QList<PhotoRef>& selection)
{
    if (data.hasText()) {
        const std::string id = data.text().toStdString();
        for (const PhotoRef& candidate : pool)
            if (candidate && candidate->id == id)
                return candidate;
    }
    return selection.isEmpty() ? PhotoRef() : selection.front();
}

} // namespace quillory
