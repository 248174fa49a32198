#pragma once
// The twelve page templates of the "Left/Right Page Layout" grids, in content coordinates.

#include "layout/PageSpacing.h"

#include <string>
#include <vector>

namespace quillory {

struct TemplateSlot {
    const char* id;
    double x, y, w, h;
};

struct PageTemplate {
    const char* name;
    const char* id;
    std::vector<TemplateSlot> slots;
};

// In grid order.
const std::vector<PageTemplate>& pageTemplates();
const PageTemplate* findPageTemplate(std::string_view id);

// The template's slots as empty frames in content coordinates, ids as in the table.
SlotList templateContentFrames(const PageTemplate& pageTemplate);

} // namespace quillory
