/*
 * Turns the strip's two stored preferences into valid numbers and derives pixel sizes from them.
 * StripPreferences::load() reads both texts, with defaults for unusable ones; pictureHeight() then
 * gives a picture's height, and itemWidth() multiplies it by an aspect from spreadAspect() or
 * coverAspect(). The functions keep no state of their own.
 */
#include "ui/strip/StripMetrics.h"

#include "cover/CoverGeometry.h"
#include "document/AlbumSize.h"
#include "session/Preferences.h"

#include <algorithm>
#include <cmath>

namespace quillory::strip {

namespace {

// Rounds as the screen's layout does: halves up.
int roundHalfUp(double value)
{
    return int(std::floor(value + 0.5));
}

} // namespace

int heightFromStored(const std::optional<QString>& stored)
{
    if (!stored)
        return kDefaultHeight;
    bool ok = false;
    const double value = stored->trimmed().toDouble(&ok);
    // The range is tested before rounding, so "89.6" gives 120 although it would round to 90. NaN
    // would pass both comparisons, hence the finite test.
    if (!ok || !std::isfinite(value) || value < kMinHeight || value > kMaxHeight)
        return kDefaultHeight;
    return roundHalfUp(value);
}

int levelFromStored(const std::optional<QString>& stored)
{
    if (!stored)
        return kDefaultLevel;
    bool ok = false;
    const double value = stored->trimmed().toDouble(&ok);
    if (!ok || value != std::floor(value) || value < kMinLevel || value > kMaxLevel)
        return kDefaultLevel;
    return int(value);
}

double levelFactor(int level)
{
    switch (level) {
    case 1:
        return 0.75;
    case 3:
        return 1.25;
    case 4:
        return 1.5;
    default:
        return 1.0;
    }
}

int pictureHeight(int stripHeight, int level)
{
    // A strip of 120 at level 4 gives 66 × 1.5 = 99, capped at 76; a strip of 90 at level 1 gives
    // 27, raised to 30.
    const int scaled = roundHalfUp((stripHeight - 54) * levelFactor(level));
    return std::max(30, std::min(stripHeight - 44, scaled));
}

int clampHeight(int height)
{
    return std::min(kMaxHeight, std::max(kMinHeight, height));
}

double spreadAspect(const AlbumSettings& settings)
{
    const PageInches page = parseAlbumSize(settings.size);
    return 2 * page.width / page.height;
}

double coverAspect(const AlbumSettings& settings, const CoverFields& cover)
{
    const CoverGeometry geometry = coverGeometry(settings, cover);
    // The negated comparisons also catch NaN, which a plain "<= 0" would let through.
    if (!(geometry.W > 0) || !(geometry.H > 0) || !std::isfinite(geometry.W / geometry.H))
        return spreadAspect(settings);
    return geometry.W / geometry.H;
}

int itemWidth(int pictureHeight, double aspect)
{
    return roundHalfUp(pictureHeight * aspect);
}

StripPreferences StripPreferences::load(const Preferences& preferences)
{
    return {heightFromStored(preferences.value(kHeightKey)), levelFromStored(preferences.value(kScaleLevelKey))};
}

} // namespace quillory::strip
