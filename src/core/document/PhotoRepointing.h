#pragma once
// Frames and cover sides refer to pool photos by object. When photos are replaced by updated
// copies with the same ids, the spreads are pointed at the copies.

#include "document/StoredForm.h"

namespace quillory {

// The spreads with every frame image, cover photo and logo whose id is in `photos` pointed at
// that photo; records that need no change are reused, and the same list is answered when
// nothing changed.
SpreadList repointPhotos(const SpreadList& spreads, const PhotosById& photos);

} // namespace quillory
