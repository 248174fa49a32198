/*
 * Sorts chosen photos into duplicates and new ones by scanning the placed photos for each, then
 * builds the text and buttons of the question about the duplicates.
 */
#include "session/PlacedPhotos.h"

#include <QStringList>

namespace quillory {

bool isAlreadyPlaced(const PoolPhoto& photo, const std::vector<PhotoRef>& placed)
{
    // Null entries are passed over. A shared name is not enough: two files called a.jpg with 100
    // and 200 bytes count as different photos.
    for (const PhotoRef& other : placed)
        if (other && (other->id == photo.id || (other->name == photo.name && other->size == photo.size)))
            return true;
    return false;
}

PlacedSplit splitAlreadyPlaced(const QList<PhotoRef>& photos, const std::vector<PhotoRef>& placed)
{
    PlacedSplit split;
    // `photos` must hold no null entries. Repeats within `photos` itself are not detected.
    for (const PhotoRef& photo : photos)
        (isAlreadyPlaced(*photo, placed) ? split.duplicates : split.fresh).append(photo);
    return split;
}

QString duplicatePhotosMessage(const QString& firstLine, const QList<PhotoRef>& duplicates)
{
    QStringList names;
    for (const PhotoRef& photo : duplicates)
        names << QString::fromStdString(photo->name);
    return firstLine + QLatin1Char('\n') + names.join(QStringLiteral(", "))
           + QStringLiteral("\n\nDo you want to add them anyway?\n(Click Cancel to add only the ones that aren't duplicates)");
}

ConfirmOptions duplicatePhotosOptions()
{
    ConfirmOptions options;
    options.title = QStringLiteral("Duplicate photos");
    options.confirmLabel = QStringLiteral("Add anyway");
    return options;
}

} // namespace quillory
