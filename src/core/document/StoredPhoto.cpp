/*
 * Sets where a pool photo's pixels come from: photoFromStored joins the stored fields with bytes
 * in memory, while showFromOriginalFile turns a photo over to a file path and clears its in-memory
 * original and display copy.
 */
#include "document/StoredPhoto.h"

#include "document/StoredForm.h"

#include <algorithm>
#include <cctype>

namespace quillory {

PoolPhoto photoFromStored(const Json& entry, const Bytes& original, const std::string& originalType, Bytes thumbnail,
                          Bytes display)
{
    PoolPhoto photo = photoFromStoredFields(entry);
    photo.file = original;
    photo.fileType = original ? originalType : std::string();
    photo.url.bytes = display ? display : original;
    photo.thumbUrl.bytes = thumbnail ? thumbnail : original;
    // Moved only after `url` and `thumbUrl` have read both handles.
    photo.thumbBlob = std::move(thumbnail);
    photo.displayBlob = std::move(display);
    photo.displayReady = true;
    return photo;
}

void showFromOriginalFile(PoolPhoto& photo, const std::string& path, std::int64_t nowMs)
{
    photo.url = ImageSource{nullptr, path, nowMs};
    photo.displayBlob = nullptr;
    photo.displayReady = false;
    photo.file = nullptr;
    photo.fileType.clear();
    photo.needsFull = false;
}

std::string mimeForName(const std::string& name)
{
    const auto dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    // The cast keeps tolower defined for bytes above 127. "A.B.PNG" gives "png"; a name without a
    // dot falls through to JPEG.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == "png")
        return "image/png";
    if (ext == "webp")
        return "image/webp";
    if (ext == "tif" || ext == "tiff")
        return "image/tiff";
    return "image/jpeg";
}

} // namespace quillory
