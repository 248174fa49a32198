// libFuzzer target: a stored album record (settings, photos, spreads) as it arrives from a
// project file or the local store. Reading must never crash; what is read must write back
// to the record itself, less the photo references that writing rewrites, and that form must
// read and write again unchanged.
//
// Build and run: see fuzz/CMakeLists.txt; e.g.
//   build/fuzz/fuzz/stored_album_fuzz -max_len=65536 fuzz/corpus/stored_album
#include "document/StoredForm.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

using namespace quillory;

namespace {

bool isCoverRecord(const Json& spread)
{
    const auto it = spread.find("isCover");
    return it != spread.end() && it->is_boolean() && it->get<bool>();
}

Json withoutKeys(const Json& object, std::initializer_list<const char*> keys)
{
    Json out = Json::object();
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
            out[it.key()] = it.value();
    return out;
}

// A stored spread less its photo references; frame entries that are not objects are not
// frames and are not read.
Json withoutPhotoKeys(const Json& spread)
{
    if (isCoverRecord(spread))
        return withoutKeys(spread, {"backImage", "frontImage", "logo", "backImageId", "frontImageId", "logoId"});
    Json out = Json::object();
    for (auto it = spread.begin(); it != spread.end(); ++it) {
        if ((it.key() == "left" || it.key() == "right") && it->is_array()) {
            Json frames = Json::array();
            for (const Json& frame : *it)
                if (frame.is_object())
                    frames.push_back(withoutKeys(frame, {"image", "imageId"}));
            out[it.key()] = std::move(frames);
        } else {
            out[it.key()] = it.value();
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Json record = Json::parse(data, data + size, nullptr, false);
    if (record.is_discarded() || !record.is_object())
        return 0;

    const Json storedSettings = record.value("settings", Json::object());
    const AlbumSettings settings = settingsFromJson(storedSettings);
    std::vector<PhotoRef> photos;
    const Json stored = record.value("photos", Json::array());
    if (stored.is_array())
        for (const Json& entry : stored)
            photos.push_back(std::make_shared<PoolPhoto>(photoFromStoredFields(entry)));
    const PhotosById byId = indexPhotos(PhotoList(photos));

    const Json storedSpreads = record.value("spreads", Json::array());
    const SpreadList spreads = fromStoredSpreads(storedSpreads, byId);
    const Json written = toStoredSpreads(spreads);
    if (storedSpreads.is_array()) {
        std::size_t index = 0;
        for (const Json& spread : storedSpreads) {
            if (!spread.is_object())
                continue;
            if (withoutPhotoKeys(spread) != withoutPhotoKeys(written.at(index++)))
                std::abort();
        }
    }
    const Json again = toStoredSpreads(fromStoredSpreads(written, byId));
    if (written.dump() != again.dump())
        std::abort();

    const Json settingsWritten = settingsToJson(settings);
    if (storedSettings.is_object() && settingsWritten.dump() != storedSettings.dump())
        std::abort();
    if (settingsToJson(settingsFromJson(settingsWritten)).dump() != settingsWritten.dump())
        std::abort();
    return 0;
}
