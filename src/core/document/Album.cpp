/*
 * Turns optional stored numbers into values that are in range for their use.
 */
#include "document/Album.h"

#include <algorithm>
#include <cmath>

namespace quillory {

int CoverFields::vibeIndex(int presetCount) const
{
    const double index = vibe.value_or(0.0);
    // A fraction such as 2.5 gives 0, and so does NaN, because it never equals itself.
    if (std::trunc(index) != index || index < 0 || index >= presetCount)
        return 0;
    return static_cast<int>(index);
}

namespace {

double clampedOr(const std::optional<double>& value, double fallback, double most)
{
    // Clamping cannot repair NaN, so non-finite values take the fallback.
    if (!value || !std::isfinite(*value))
        return fallback;
    return std::clamp(*value, 0.0, most);
}

} // namespace

double AlbumSettings::bleedOr() const
{
    return clampedOr(bleed, 0, 5);
}

double AlbumSettings::safeZoneOr() const
{
    return clampedOr(safeZone, 5, 50);
}

} // namespace quillory
