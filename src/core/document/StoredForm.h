#pragma once
// The stored form of the album document: photo references become photo ids, every key is
// kept, and unknown keys survive a load and save in their order.

#include "Album.h"

#include <string>
#include <unordered_map>

namespace quillory {

using PhotosById = std::unordered_map<std::string, PhotoRef>;

Json toStoredSpreads(const SpreadList& spreads);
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
