/*
 * Builds an exported image's name from its spread index and format: index 4 as "png" gives
 * spread_5.png, and other formats get jpg.
 */
#include "output/ExportFileName.h"

namespace quillory {

std::string exportExtension(std::string_view format)
{
    return format == "png" ? "png" : "jpg";
}

std::string exportFileName(bool isCover, int index, std::string_view format)
{
    const std::string stem = isCover ? std::string("cover") : "spread_" + std::to_string(index + 1);
    return stem + "." + exportExtension(format);
}

} // namespace quillory
