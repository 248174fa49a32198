#pragma once
// The stored form of the album document: photo references become photo ids. A record read
// and written again comes back with the same keys in the same order and the same values;
// only its photo references move to the end as ids.

#include "document/Album.h"

#include <string>
#include <unordered_map>

namespace quillory {

using PhotosById = std::unordered_map<std::string, PhotoRef>;

Json toStoredSpreads(const SpreadList& spreads);
// One entry of that list.
Json storedSpreadEntry(const Spread& spread);
// Ids the pool does not hold give empty frames and no cover photo or logo. Entries that are
// not objects are skipped.
SpreadList fromStoredSpreads(const Json& records, const PhotosById& photosById);

Json toStoredPhoto(const PoolPhoto& photo); // {id, name, size, aspectRatio, path}
// The five persisted fields of a stored photo entry; nothing else is filled in.
PoolPhoto photoFromStoredFields(const Json& entry);

Json settingsToJson(const AlbumSettings& settings);
AlbumSettings settingsFromJson(const Json& object);

PhotosById indexPhotos(const PhotoList& photos);

} // namespace quillory
