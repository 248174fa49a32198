#pragma once
// The cover editor's edits of the cover spread: its photos, their adjustments and the logo.
// Each answers the changed spread, or none when the spread is no cover or its fields come out
// as they were (so that no undo step is recorded).

#include "document/Album.h"
#include "layout/CoverPhotoFit.h"

#include <functional>
#include <optional>
#include <vector>

namespace quillory {

// The cover with `patch` applied to its fields.
std::optional<Spread> patchedCover(const Spread& spread, const std::function<void(CoverFields&)>& patch);

// A photo on a side: crop centred, zoom 1, no rotation or flips. The back shows it (instead of
// its colour), and the spine continues the front when the other side already has a photo.
std::optional<Spread> coverWithPhoto(const Spread& spread, CoverSide side, const PhotoRef& photo);
// Photos dropped on a side: one goes to that side; of two or more, the first goes to the front
// and the second to the back.
std::optional<Spread> coverWithDroppedPhotos(const Spread& spread, CoverSide side, const std::vector<PhotoRef>& photos);
// The back turns to its colour; the front is left empty.
std::optional<Spread> coverWithoutPhoto(const Spread& spread, CoverSide side);
// The sides exchange photo, crop, zoom, rotation and flips; the back shows its photo.
std::optional<Spread> coverWithPhotosSwapped(const Spread& spread);

std::optional<Spread> coverWithLogo(const Spread& spread, const PhotoRef& logo);
std::optional<Spread> coverWithoutLogo(const Spread& spread);

// The photo on a side adjusted within the side's region of the album's cover: zoom by `delta`
// (±0.1), rotate by degrees, mirror, or a pan's final crop fitted to the region again. None
// when the side shows no photo.
std::optional<Spread> coverWithPhotoZoomed(const Spread& spread, CoverSide side, double delta, const AlbumSettings& settings);
std::optional<Spread> coverWithPhotoRotated(const Spread& spread, CoverSide side, double degrees, const AlbumSettings& settings);
std::optional<Spread> coverWithPhotoFlipped(const Spread& spread, CoverSide side, bool horizontal);
std::optional<Spread> coverWithPhotoCrop(const Spread& spread, CoverSide side, Point crop, const AlbumSettings& settings);

} // namespace quillory
