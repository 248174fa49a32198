#pragma once
// The text of an album's store record, made from pieces kept per photo and per spread record.
// Photos and spreads are immutable and shared between states, so an autosave after an edit
// writes again only the entries that changed; the text is exactly projectRecord(...).dump().

#include "document/Album.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace quillory {

class ProjectRecordText {
public:
    std::string text(const Album& album, std::int64_t savedAt);

private:
    template <class T>
    struct Piece {
        std::weak_ptr<const T> owner; // tells a live entry from a new object at a reused address
        std::string text;
    };
    template <class T>
    using Pieces = std::unordered_map<const T*, Piece<T>>;

    Pieces<PoolPhoto> photos_;
    Pieces<Spread> spreads_;
};

} // namespace quillory
