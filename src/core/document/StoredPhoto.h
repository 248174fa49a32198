#pragma once
// A pool photo rebuilt from its stored entry and the bytes kept beside it (in the project
// store or a project file).

#include "document/Album.h"

namespace quillory {

// The entry's five fields; the original (when given) held in memory as `file` of type
// `originalType`; shown from the display copy, else the original; thumbnail from the
// thumbnail bytes, else the original. Display is taken as ready.
PoolPhoto photoFromStored(const Json& entry, Bytes original, const std::string& originalType, Bytes thumbnail,
                          Bytes display);

// Media type of a file by the extension of its name: "png", "webp" and "tif"/"tiff" give their
// image types, anything else "image/jpeg".
std::string mimeForName(const std::string& name);

} // namespace quillory
