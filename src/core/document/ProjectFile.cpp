/*
 * Writes and reads the binary album file. Writing produces a header block followed by the photo
 * bytes, in the order of the header's photo entries; reading takes the fixed start, then the
 * header, checks the announced lengths, and only then takes the photo bytes in that same order. No
 * separators stand between the blocks, so the lengths in the header must match the pieces written
 * exactly. Reading is sequential, and a running count of consumed bytes guards each step.
 */
#include "document/ProjectFile.h"

#include "document/StoredForm.h"
#include "document/StoredPhoto.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

namespace quillory {

namespace {

bool isKeptNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::string lowerExtension(const std::string& name)
{
    const auto dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    // Taking unsigned char keeps bytes above 127 from reaching std::tolower as negative values,
    // which would be undefined behaviour.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

Bytes makeBytes(std::vector<std::uint8_t> data)
{
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(data));
}

std::uint64_t byteCount(const Bytes& bytes)
{
    return bytes ? bytes->size() : 0;
}

// A length stored in the header: absent or not a number reads as 0; anything that is not a
// whole number of bytes makes the file invalid.
std::uint64_t storedLength(const Json& entry, const char* key)
{
    if (!entry.is_object())
        return 0;
    const auto found = entry.find(key);
    if (found == entry.end() || !found->is_number())
        return 0;
    // Unsigned comes first because is_number_integer is true for unsigned values too, and fetching
    // those as int64 would turn lengths from 2^63 up negative.
    if (found->is_number_unsigned())
        return found->get<std::uint64_t>();
    if (found->is_number_integer()) {
        const auto value = found->get<std::int64_t>();
        return value > 0 ? static_cast<std::uint64_t>(value) : 0;
    }
    const double value = found->get<double>();
    if (!(value > 0))
        return 0;
    // The bound is 2^64, from which the cast to uint64 would be undefined. A stored 1024.0 is
    // accepted, while 10.5 throws.
    if (value != std::floor(value) || value >= 18446744073709551616.0)
        throw ProjectFileError(kInvalidProjectFileText);
    return static_cast<std::uint64_t>(value);
}

} // namespace

// Only the first character of a run writes an underscore. The bytes of a multi-byte UTF-8 letter
// fall into one run, so "Zoë1" becomes "Zo_1".
std::string offeredProjectBaseName(const std::string& baseName)
{
    std::string out;
    bool inRun = false;
    for (char c : baseName) {
        if (isKeptNameCharacter(c)) {
            out += c;
            inRun = false;
        } else if (!inRun) {
            out += '_';
            inRun = true;
        }
    }
    return out;
}

std::string offeredProjectFileName(const std::string& baseName)
{
    return offeredProjectBaseName(baseName) + ".album";
}

// The held type counts only when the photo has a file and the type is not empty. Otherwise
// "scan.PNG" gives image/png, and a name without a dot gives image/jpeg.
std::string projectFullType(const PoolPhoto& photo)
{
    if (photo.file && !photo.fileType.empty())
        return photo.fileType;
    const std::string ext = lowerExtension(photo.name);
    if (ext == "png")
        return "image/png";
    if (ext == "webp")
        return "image/webp";
    return "image/jpeg";
}

Bytes projectFileHeaderBlock(const Album& album, const std::vector<std::uint64_t>& fullLens, bool light, std::int64_t savedAt)
{
    Json header = Json::object();
    header["app"] = "AlbumKeep";
    header["version"] = 2;
    header["savedAt"] = savedAt;
    header["lightweight"] = light;
    header["settings"] = settingsToJson(album.settings);
    header["spreads"] = toStoredSpreads(album.spreads);
    Json photos = Json::array();
    std::size_t index = 0;
    for (const auto& photo : album.photos) {
        const std::uint64_t fullLen = (!light && index < fullLens.size()) ? fullLens[index] : 0;
        ++index;
        Json entry = toStoredPhoto(*photo);
        entry["fullType"] = projectFullType(*photo);
        entry["fullLen"] = fullLen;
        entry["thumbLen"] = byteCount(photo->thumbBlob);
        photos.push_back(std::move(entry));
    }
    header["photos"] = std::move(photos);

    // Text that is not valid UTF-8 is written with replacement characters rather than failing.
    const std::string text = header.dump(-1, ' ', false, Json::error_handler_t::replace);
    // The length field holds 32 bits; a longer text would be truncated by the cast below and the
    // photo data would then be sought at the wrong offset.
    if (text.size() > std::numeric_limits<std::uint32_t>::max())
        throw ProjectFileError("project header too large");
    std::vector<std::uint8_t> block(kProjectFileHeaderStart + text.size());
    std::memcpy(block.data(), kProjectFileMagic, kProjectFileMagicSize);
    const auto length = static_cast<std::uint32_t>(text.size());
    // Lowest byte first, whatever the machine's own byte order: a length of 300 (0x12c) is stored
    // as 2c 01 00 00.
    for (int i = 0; i < 4; ++i)
        block[kProjectFileMagicSize + i] = static_cast<std::uint8_t>((length >> (8 * i)) & 0xff);
    std::memcpy(block.data() + kProjectFileHeaderStart, text.data(), text.size());
    return makeBytes(std::move(block));
}

std::vector<Bytes> projectFilePieces(const Album& album, const std::vector<Bytes>& originals, bool light, std::int64_t savedAt)
{
    std::vector<std::uint64_t> fullLens;
    fullLens.reserve(originals.size());
    for (const Bytes& original : originals)
        fullLens.push_back(light ? 0 : byteCount(original));
    std::vector<Bytes> pieces{projectFileHeaderBlock(album, fullLens, light, savedAt)};
    std::size_t index = 0;
    for (const auto& photo : album.photos) {
        // A photo beyond the end of `originals` counts as having none, which matches the 0 its
        // header entry receives.
        if (index < fullLens.size() && fullLens[index] > 0)
            pieces.push_back(originals[index]);
        ++index;
        if (byteCount(photo->thumbBlob) > 0)
            pieces.push_back(photo->thumbBlob);
    }
    return pieces;
}

ProjectFileLayout readProjectFileLayout(const ProjectFileReader& read, std::uint64_t fileSize, bool readPhotoBytes)
{
    std::uint64_t consumed = 0;
    // Every length is checked against the bytes the file still holds before it is read.
    const auto take = [&](std::uint64_t n) -> Bytes {
        // `consumed` never exceeds `fileSize`, so this subtraction cannot wrap, whereas `consumed
        // + n` could overflow for a huge n.
        if (n > fileSize - consumed)
            throw ProjectFileError(kInvalidProjectFileText);
        consumed += n;
        if (n == 0)
            return makeBytes({});
        Bytes bytes = read(n);
        if (!bytes || bytes->size() != n)
            throw ProjectFileError(kInvalidProjectFileText);
        return bytes;
    };

    if (fileSize < kProjectFileHeaderStart)
        throw ProjectFileError(fileSize >= kProjectFileMagicSize ? kInvalidProjectFileText : kWrongMagicText);
    const Bytes start = take(kProjectFileHeaderStart);
    if (std::memcmp(start->data(), kProjectFileMagic, kProjectFileMagicSize) != 0)
        throw ProjectFileError(kWrongMagicText);
    std::uint32_t headerLength = 0;
    // The cast precedes the shift because a byte of 0x80 or more, promoted to a signed int, would
    // be shifted by 24 into the sign bit.
    for (int i = 0; i < 4; ++i)
        headerLength |= std::uint32_t((*start)[kProjectFileMagicSize + i]) << (8 * i);

    const Bytes headerText = take(headerLength);
    ProjectFileLayout layout;
    // With exceptions turned off, malformed text yields a discarded value, so callers get
    // ProjectFileError and not the JSON library's own exception.
    layout.header = Json::parse(headerText->begin(), headerText->end(), nullptr, false);
    if (layout.header.is_discarded() || !layout.header.is_object())
        throw ProjectFileError(kInvalidProjectFileText);

    const auto photos = layout.header.find("photos");
    if (photos == layout.header.end() || !photos->is_array())
        return layout;
    // Sum the announced lengths first: a file that cannot hold them is refused before any
    // photo data is read.
    std::uint64_t announced = 0;
    for (const Json& entry : *photos) {
        ProjectPhotoBlock block;
        block.entry = entry;
        block.fullLen = storedLength(entry, "fullLen");
        block.thumbLen = storedLength(entry, "thumbLen");
        const auto type = entry.is_object() ? entry.find("fullType") : entry.end();
        block.fullType = (entry.is_object() && type != entry.end() && type->is_string()) ? type->get<std::string>()
                                                                                         : std::string("image/jpeg");
        // Earlier passes kept `announced` within the remaining bytes, so `room` cannot wrap. With
        // 1000 bytes in the file, 200 consumed and 500 announced, room is 300: lengths 250 and 60
        // are refused because 60 exceeds the 50 left. Comparing in two steps avoids adding two
        // lengths that might overflow.
        const std::uint64_t room = fileSize - consumed - announced;
        if (block.fullLen > room || block.thumbLen > room - block.fullLen)
            throw ProjectFileError(kInvalidProjectFileText);
        announced += block.fullLen + block.thumbLen;
        layout.photos.push_back(std::move(block));
    }
    if (!readPhotoBytes)
        return layout;
    // This order, original before thumbnail, must mirror projectFilePieces. A zero length leaves
    // the pointer null, which projectFileContents takes as missing.
    for (ProjectPhotoBlock& block : layout.photos) {
        if (block.fullLen > 0)
            block.original = take(block.fullLen);
        if (block.thumbLen > 0)
            block.thumbnail = take(block.thumbLen);
    }
    return layout;
}

// Expects a layout read with `readPhotoBytes`; otherwise the blocks hold no bytes and each photo
// comes out marked `needsFull` with no thumbnail either.
ProjectFileContents projectFileContents(const ProjectFileLayout& layout)
{
    std::vector<PhotoRef> photos;
    photos.reserve(layout.photos.size());
    for (const ProjectPhotoBlock& block : layout.photos) {
        if (block.original) {
            photos.push_back(std::make_shared<const PoolPhoto>(
                photoFromStored(block.entry, block.original, block.fullType, block.thumbnail, nullptr)));
            continue;
        }
        PoolPhoto photo = photoFromStoredFields(block.entry);
        photo.url.bytes = block.thumbnail;
        photo.thumbUrl.bytes = block.thumbnail;
        photo.thumbBlob = block.thumbnail;
        photo.needsFull = true;
        photos.push_back(std::make_shared<const PoolPhoto>(std::move(photo)));
    }

    ProjectFileContents contents;
    contents.photos = PhotoList(std::move(photos));
    const Json& header = layout.header;
    const auto settings = header.find("settings");
    contents.settings = settingsFromJson(settings != header.end() ? *settings : Json::object());
    const auto spreads = header.find("spreads");
    // The photo list must be complete by now, since spreads are resolved against the index built
    // from it.
    contents.spreads = fromStoredSpreads(spreads != header.end() ? *spreads : Json::array(), indexPhotos(contents.photos));
    return contents;
}

ProjectFileContents readProjectFile(const ProjectFileReader& read, std::uint64_t fileSize)
{
    return projectFileContents(readProjectFileLayout(read, fileSize, true));
}

} // namespace quillory
