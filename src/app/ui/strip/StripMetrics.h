#pragma once
// The strip's two preferences (its height and the picture size level) and the sizes drawn
// from them: picture height, item widths by aspect.

#include "document/Album.h"

#include <QString>

#include <optional>

namespace quillory {

class Preferences;

namespace strip {

inline const QString kHeightKey = QStringLiteral("carouselHeight");
inline const QString kScaleLevelKey = QStringLiteral("spreadScaleLevel");

inline constexpr int kMinHeight = 90;
inline constexpr int kMaxHeight = 300;
inline constexpr int kDefaultHeight = 120;
inline constexpr int kMinLevel = 1;
inline constexpr int kMaxLevel = 4;
inline constexpr int kDefaultLevel = 2;

// A stored height counts when it is a number from 90 to 300; anything else gives 120.
int heightFromStored(const std::optional<QString>& stored);
// A stored level counts when it is a whole number from 1 to 4; anything else gives 2.
int levelFromStored(const std::optional<QString>& stored);
// 1 → 0.75, 2 → 1, 3 → 1.25, 4 → 1.5.
double levelFactor(int level);
// max(30, min(height − 44, round((height − 54) × factor))).
int pictureHeight(int stripHeight, int level);
// A dragged height kept within 90 … 300.
int clampHeight(int height);

// 2W / H of the album's pages ("10x10" when the album has none).
double spreadAspect(const AlbumSettings& settings);
// The cover sheet's width / height; the spread aspect when the sheet has no size.
double coverAspect(const AlbumSettings& settings, const CoverFields& cover);
// round(h × aspect of the item).
int itemWidth(int pictureHeight, double aspect);

struct StripPreferences {
    int height = kDefaultHeight;
    int level = kDefaultLevel;
    static StripPreferences load(const Preferences& preferences);
};

} // namespace strip
} // namespace quillory
