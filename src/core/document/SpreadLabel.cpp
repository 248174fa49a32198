/*
 * Names a spread by its index: 1 is "Spread 1" after a cover, "Spread 2" without.
 */
#include "document/SpreadLabel.h"

namespace quillory {

std::string spreadLabel(int index, bool coverFirst)
{
    if (coverFirst && index == 0)
        return "Cover";
    return "Spread " + std::to_string(coverFirst ? index : index + 1);
}

} // namespace quillory
