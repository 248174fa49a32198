#include "document/Album.h"

#include <cmath>

namespace quillory {

int CoverFields::vibeIndex(int presetCount) const
{
    const double index = vibe.value_or(0.0);
    if (std::trunc(index) != index || index < 0 || index >= presetCount)
        return 0;
    return static_cast<int>(index);
}

} // namespace quillory
