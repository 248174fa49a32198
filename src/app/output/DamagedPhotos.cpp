/*
 * Lists a spread's damaged photos by laying it out with placedPhotos and looking up the table's
 * source for each placed photo.
 */
#include "output/DamagedPhotos.h"

#include "output/RenderImageTable.h"
#include "output/SpreadPlacements.h"

namespace quillory {

std::vector<PhotoOnSpread> damagedPhotos(const Spread& spread, int spreadIndex, const QString& spreadLabel,
                                         const AlbumSettings& settings, const RenderImageTable& table)
{
    std::vector<PhotoOnSpread> found;
    const auto aspectOf = [&table](const PoolPhoto& photo) { return table.aspectOf(photo); };
    // The dpi only places the pictures; which photos are drawn does not depend on it.
    for (const PlacedPhoto& placed : placedPhotos(spread, settings, 100, aspectOf)) {
        const RenderSource* source = table.find(*placed.photo);
        // The flag is read at the moment of the call, so decoding must be over by then; asked
        // earlier, photos that run short later would be missed.
        if (placed.photo->damaged || source->endedEarly->load())
            found.push_back(PhotoOnSpread{spreadIndex, spreadLabel, placed.number, placed.coverPart,
                                          QString::fromStdString(placed.photo->name)});
    }
    return found;
}

} // namespace quillory
