#pragma once
// Finding the originals of an opened album's photos again by their paths. Only whether each
// distinct path exists is checked, in a few batched host calls: a photo whose file is there is
// shown from it at once (its stored preview stands in until the display loader has made its
// display copy, the photos in view first), so opening does not wait for any decoding.

#include "document/Album.h"

#include <QFuture>

#include <functional>

namespace quillory {

class CommandBus;

// Paths checked per host call; progress is reported after each call.
inline constexpr int kRelinkPathsPerCheck = 256;

// Runs on the calling thread's event loop; reports (done, total) in photos and answers the
// pool with relinked photos replaced by updated copies (same ids). Photos whose file is not at
// its path are left as they were and counted in one log line.
QFuture<PhotoList> relinkOriginals(CommandBus& bus, const PhotoList& photos, std::function<void(int, int)> progress);

// The copy of a photo whose original was found at its path: shown from the file until a
// display copy is made, no longer needing its original.
PhotoRef relinkedAtPath(const PoolPhoto& photo);

} // namespace quillory
