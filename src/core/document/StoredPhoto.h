#pragma once
// A pool photo rebuilt from its stored entry and the bytes kept beside it (in the project
// store or a project file).

#include "document/Album.h"

namespace quillory {

// The entry's five fields; the original (when given) held in memory as `file` of type
// `originalType`; shown from the display copy, else the original; thumbnail from the
// thumbnail bytes, else the original. Display is taken as ready.
PoolPhoto photoFromStored(const Json& entry, const Bytes& original, const std::string& originalType, Bytes thumbnail,
                          Bytes display);

// Shows `photo` from its original file at `path` (version `nowMs`, so the file is read afresh)
// until a display copy is made: no display copy, no bytes held, not waiting for its original.
void showFromOriginalFile(PoolPhoto& photo, const std::string& path, std::int64_t nowMs);

// Media type of a file by the extension of its name: "png", "webp" and "tif"/"tiff" give their
// image types, anything else "image/jpeg".
std::string mimeForName(const std::string& name);

} // namespace quillory
