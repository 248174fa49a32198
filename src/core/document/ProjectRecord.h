#pragma once
// The album record of the local project store, {settings, photos, spreads, thumbId, savedAt},
// and the pool photos rebuilt from its entries and the bytes the store keeps beside it.

#include "document/Album.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillory {

Json projectRecord(const Album& album, std::int64_t savedAt);

// The bytes kept for one photo id; any of them may be missing.
struct KeptPhotoBytes {
    Bytes original;
    std::string originalType;
    Bytes thumbnail;
    Bytes display;
};

// The photo of a record entry. With its original: held in memory and shown from the display
// copy or the original. With only a thumbnail: a photo with a path is shown from its file
// (version `nowMs`, so every load reads it afresh) and keeps no display copy; one without a
// path is shown from its display copy or thumbnail and needs its original. None when neither
// original nor thumbnail is kept: frames that held it open empty.
std::optional<PoolPhoto> photoFromKeptBytes(const Json& entry, const KeptPhotoBytes& bytes, std::int64_t nowMs);

// The entries of the record's photo list (none when it is not a list).
std::vector<Json> recordPhotoEntries(const Json& record);

// The photo ids the record names, as text: a number counts by its JSON text.
std::vector<std::string> recordPhotoIds(const Json& record);

// The album of a record whose pool has been rebuilt; references to photos outside the pool
// come back empty.
Album albumFromRecord(const Json& record, PhotoList photos);

// The record's savedAt, 0 when it has none.
std::int64_t recordSavedAt(const Json& record);

} // namespace quillory
