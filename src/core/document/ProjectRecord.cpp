/*
 * Converts an album to its store record and back. For loading, recordPhotoEntries and
 * recordPhotoIds list what the record names, photoFromKeptBytes rebuilds one photo from its bytes,
 * and albumFromRecord comes last because it resolves the spreads against the finished pool.
 */
#include "document/ProjectRecord.h"

#include "document/RepresentativePhoto.h"
#include "document/StoredForm.h"
#include "document/StoredPhoto.h"

namespace quillory {

Json projectRecord(const Album& album, std::int64_t savedAt)
{
    Json photos = Json::array();
    for (const auto& photo : album.photos)
        photos.push_back(toStoredPhoto(*photo));
    const auto thumbId = pickThumbId(album.spreads, album.photos);

    // Keys keep their insertion order, and ProjectRecordText writes the same keys by hand, so a
    // change here must be repeated there.
    Json record = Json::object();
    record["settings"] = settingsToJson(album.settings);
    record["photos"] = std::move(photos);
    record["spreads"] = toStoredSpreads(album.spreads);
    record["thumbId"] = thumbId ? Json(*thumbId) : Json(nullptr);
    record["savedAt"] = savedAt;
    return record;
}

std::optional<PoolPhoto> photoFromKeptBytes(const Json& entry, const KeptPhotoBytes& bytes, std::int64_t nowMs)
{
    if (bytes.original)
        return photoFromStored(entry, bytes.original, bytes.originalType, bytes.thumbnail, bytes.display);
    if (!bytes.thumbnail)
        return std::nullopt;

    PoolPhoto photo = photoFromStoredFields(entry);
    photo.thumbBlob = bytes.thumbnail;
    photo.thumbUrl.bytes = bytes.thumbnail;
    if (photo.path) {
        showFromOriginalFile(photo, *photo.path, nowMs);
    } else {
        // The early return above guarantees a thumbnail, so the photo has something to show even
        // without a display copy.
        photo.url.bytes = bytes.display ? bytes.display : bytes.thumbnail;
        photo.displayBlob = bytes.display;
        photo.displayReady = bytes.display != nullptr;
        photo.needsFull = true;
    }
    return photo;
}

std::vector<Json> recordPhotoEntries(const Json& record)
{
    if (!record.is_object())
        return {};
    const auto photos = record.find("photos");
    if (photos == record.end() || !photos->is_array())
        return {};
    return std::vector<Json>(photos->begin(), photos->end());
}

std::vector<std::string> recordPhotoIds(const Json& record)
{
    std::vector<std::string> ids;
    for (const auto& entry : recordPhotoEntries(record)) {
        // Unusable entries are skipped, so the result can be shorter than the photo list and must
        // not be indexed in parallel with it.
        if (!entry.is_object())
            continue;
        const auto id = entry.find("id");
        if (id == entry.end())
            continue;
        if (id->is_string())
            ids.push_back(id->get<std::string>());
        else if (id->is_number())
            ids.push_back(id->dump());
    }
    return ids;
}

// `record` must be a JSON object, since Json::value throws for other types.
Album albumFromRecord(const Json& record, PhotoList photos)
{
    Album album;
    album.settings = settingsFromJson(record.value("settings", Json::object()));
    // This must precede the move of `photos` below, or the index would be built from a moved-from
    // list.
    album.spreads = fromStoredSpreads(record.value("spreads", Json::array()), indexPhotos(photos));
    album.photos = std::move(photos);
    return album;
}

std::int64_t recordSavedAt(const Json& record)
{
    double savedAt = 0;
    if (!record.is_object() || !record.contains("savedAt") || !readJsonNumber(record["savedAt"], savedAt))
        return 0;
    // Times are whole milliseconds; anything outside the 64-bit range is not a time.
    constexpr double limit = 9.2e18;
    // The limit lies just below 2^63 (about 9.223e18), which keeps the cast in range. Fractions
    // are cut off, so 12.7 gives 12.
    return savedAt > -limit && savedAt < limit ? static_cast<std::int64_t>(savedAt) : 0;
}

} // namespace quillory
