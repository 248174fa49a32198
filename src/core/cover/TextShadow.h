#pragma once
// The shadow under the cover's title block, sized relative to the title.

#include "document/Album.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillory {

struct TextShadow {
    std::string color; // rgba colour text
    double blur = 0;
    double offsetX = 0;
    double offsetY = 0;
};

// None when the cover switches its shadow off; absent fields take their defaults (a stored
// opacity of 0 stays 0).
std::optional<TextShadow> textShadow(const CoverFields& cover, double titleSize);

// "rgba(171, 205, 239, 1)" for a six-digit hex colour ("#" optional, either case, surrounding
// white space ignored) and an opacity limited to 0…1; any other text gives black in the
// compact form "rgba(0,0,0,0.5)".
std::string colourWithOpacity(std::string_view hex, double opacity);

} // namespace quillory
