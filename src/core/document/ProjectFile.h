#pragma once
// The ".album" project file: an 8-byte magic, the header's byte length (unsigned 32-bit,
// little-endian), the header as compact UTF-8 JSON, then for each photo entry its original
// bytes (fullLen) and its thumbnail bytes (thumbLen). Light files carry thumbnails only.

#include "document/Album.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quillory {

inline constexpr char kProjectFileMagic[] = "ALBUMKE2";
inline constexpr std::size_t kProjectFileMagicSize = 8;
inline constexpr std::size_t kProjectFileHeaderStart = 12; // magic + length

// What went wrong reading a project file; `what()` is the text shown to people.
class ProjectFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
inline constexpr char kWrongMagicText[] = "Not a AlbumKeep project file";
inline constexpr char kInvalidProjectFileText[] = "Invalid project file";

// "Summer 2024: Lake" -> "Summer_2024_Lake": every run of characters other than ASCII
// letters, digits, '-' and '_' becomes one '_'.
std::string offeredProjectBaseName(const std::string& baseName);
// The offered base name with the ".album" extension: "Summer_2024_Lake.album".
std::string offeredProjectFileName(const std::string& baseName);

// Media type recorded for a photo's original: the type of the bytes held in memory, else by
// the name's extension ("png", "webp"; anything else JPEG).
std::string projectFullType(const PoolPhoto& photo);

// The header block (magic, length, header text) for an album whose photos carry originals of
// `fullLens` bytes (parallel to the photos; 0 or missing means none; all 0 when light).
Bytes projectFileHeaderBlock(const Album& album, const std::vector<std::uint64_t>& fullLens, bool light, std::int64_t savedAt);

// The pieces of a project file in write order: the header block, then per photo its original
// (when given and not light) and its thumbnail (when it has one). `originals` runs parallel to
// the album's photos; a null entry means none.
std::vector<Bytes> projectFilePieces(const Album& album, const std::vector<Bytes>& originals, bool light, std::int64_t savedAt);

// Gives exactly the next n bytes of the file, or throws.
using ProjectFileReader = std::function<Bytes(std::uint64_t n)>;

struct ProjectPhotoBlock { // NOLINT(bugprone-exception-escape): reported inside the JSON library's noexcept members
    Json entry;            // the header's photo entry as stored
    std::string fullType;  // "image/jpeg" when absent
    std::uint64_t fullLen = 0;
    std::uint64_t thumbLen = 0;
    Bytes original;  // null unless read
    Bytes thumbnail; // null unless read
};

struct ProjectFileLayout { // NOLINT(bugprone-exception-escape): reported inside the JSON library's noexcept members
    Json header;
    std::vector<ProjectPhotoBlock> photos;
};

// Reads the header and walks the photo data of a file of `fileSize` bytes. Every length read
// from the file is checked against what the file holds before anything is read or allocated.
// Without `readPhotoBytes` the photo data is checked but not read. Throws ProjectFileError.
ProjectFileLayout readProjectFileLayout(const ProjectFileReader& read, std::uint64_t fileSize, bool readPhotoBytes);

struct ProjectFileContents {
    AlbumSettings settings;
    PhotoList photos;
    SpreadList spreads;
};

// The album of a project file: photos with embedded originals are held in memory; the others
// show their thumbnails and need their originals found again (`needsFull`).
ProjectFileContents readProjectFile(const ProjectFileReader& read, std::uint64_t fileSize);
ProjectFileContents projectFileContents(const ProjectFileLayout& layout);

} // namespace quillory
