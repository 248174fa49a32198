/*
 * Reports a spread's photos that would print too coarsely, by running the same placement step with
 * the picture table's aspect ratios and comparing each photo's effective resolution with the
 * limit.
 */
#include "output/LowResolutionPhotos.h"

#include "output/RenderImageTable.h"
#include "output/SpreadPlacements.h"

namespace quillory {

std::vector<LowResolutionPhoto> lowResolutionPhotos(const Spread& spread, int spreadIndex, const QString& spreadLabel,
                                                    const AlbumSettings& settings, const RenderImageTable& table, double dpi)
{
    std::vector<LowResolutionPhoto> found;
    const auto aspectOf = [&table](const PoolPhoto& photo) { return table.aspectOf(photo); };
    for (const PlacedPhoto& placed : placedPhotos(spread, settings, dpi, aspectOf)) {
        const RenderSource* source = table.find(*placed.photo);
        const double printed = effectiveDpi(source->natural.width(), placed.placement, dpi);
        // The comparison is strict: a photo at exactly 200 passes, while one at 199.9 is reported.
        if (printed < kLowResolutionDpi)
            found.push_back(LowResolutionPhoto{
                {spreadIndex, spreadLabel, placed.number, placed.coverPart, QString::fromStdString(placed.photo->name)},
                printed});
    }
    return found;
}

} // namespace quillory
