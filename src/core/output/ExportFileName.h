#pragma once
// Names of exported image files: "cover" for the cover, else "spread_" and the spread's
// position in the album counted from 1 (the cover counts), then the format's extension.

#include <string>
#include <string_view>

namespace quillory {

// "jpg" for "jpeg", "png" for "png".
std::string exportExtension(std::string_view format);

// `index` is the spread's index in the album's spread list.
std::string exportFileName(bool isCover, int index, std::string_view format);

} // namespace quillory
