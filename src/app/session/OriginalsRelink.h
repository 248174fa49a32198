#pragma once
// Finding the originals of an opened album's photos again by their paths: each photo that
// needs its original and has a path gets a display copy made from the file on disk.

#include "document/Album.h"

#include <QFuture>

#include <functional>

namespace quillory {

class CommandBus;

// Runs on the calling thread's event loop with up to `workers` renditions at once; reports
// (done, total) after each photo and answers the pool with relinked photos replaced by
// updated copies (same ids). A photo whose file cannot be read is logged and left as it was.
QFuture<PhotoList> relinkOriginals(CommandBus& bus, const PhotoList& photos, int workers,
                                   std::function<void(int, int)> progress);

} // namespace quillory
