// libFuzzer target: a stored album record (settings, photos, spreads) as it arrives from a
// project file or the local store. Reading must never crash, and what is read must write
// back to a form that reads and writes again unchanged.
//
// Build and run: see fuzz/CMakeLists.txt; e.g.
//   build/fuzz/fuzz/stored_album_fuzz -max_len=65536 fuzz/corpus/stored_album
#include "document/StoredForm.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace quillory;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Json record = Json::parse(data, data + size, nullptr, false);
    if (record.is_discarded() || !record.is_object())
        return 0;

    const AlbumSettings settings = settingsFromJson(record.value("settings", Json::object()));
    std::vector<PhotoRef> photos;
    const Json stored = record.value("photos", Json::array());
    if (stored.is_array())
        for (const Json& entry : stored)
            photos.push_back(std::make_shared<PoolPhoto>(photoFromStoredFields(entry)));
    const PhotosById byId = indexPhotos(PhotoList(photos));

    const SpreadList spreads = fromStoredSpreads(record.value("spreads", Json::array()), byId);
    const Json written = toStoredSpreads(spreads);
    const Json again = toStoredSpreads(fromStoredSpreads(written, byId));
    if (written != again)
        std::abort();
    const Json settingsWritten = settingsToJson(settings);
    if (settingsToJson(settingsFromJson(settingsWritten)) != settingsWritten)
        std::abort();
    return 0;
}
