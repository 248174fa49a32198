/*
 * Computes the next selection from the current one as a new list, leaving the input untouched, so
 * the caller has to store the result.
 */
#include "ui/pool/PoolSelectionRules.h"

namespace quillory::poolselection {

bool contains(const QList<PhotoRef>& selection, const std::string& photoId)
{
    for (const PhotoRef& photo : selection)
        if (photo && photo->id == photoId)
            return true;
    return false;
}

QList<PhotoRef> afterClick(const QList<PhotoRef>& selection, const PhotoRef& photo, bool onCover)
{
    if (!photo)
        return selection;
    if (contains(selection, photo->id)) {
        QList<PhotoRef> kept;
        for (const PhotoRef& selected : selection)
            if (selected->id != photo->id)
                kept.append(selected);
        return kept;
    }
    // On the cover, [A, B] and a click on C give [B, C]. Elsewhere the same click gives [A, B, C].
    if (onCover && selection.size() >= 2)
        return {selection.at(1), photo};
    QList<PhotoRef> grown = selection;
    grown.append(photo);
    return grown;
}

QList<PhotoRef> afterDragStart(const QList<PhotoRef>& selection, const PhotoRef& photo, bool onCover)
{
    // Keeping a selection that already holds the photo lets a drag begin on one of several
    // selected cards without losing the others.
    if (!photo || contains(selection, photo->id))
        return selection;
    if (onCover && selection.size() >= 2)
        return {selection.at(1), photo};
    return {photo};
}

} // namespace quillory::poolselection
