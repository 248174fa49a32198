#pragma once
// The six designed ("editorial") spreads: each template places the photos inside one box per
// page, keeping every photo's own aspect ratio where it can.

#include "layout/LayoutCandidate.h"
#include "layout/LayoutPhoto.h"
#include "layout/PageSpacing.h"

#include <array>

namespace quillory {

// Box as fractions of a page's content area (inside the margins).
struct TemplateBox {
    double x, y, w, h;
};

enum class EditorialSplit { Even, Lead, Closing };

struct EditorialTemplate {
    const char* name;
    EditorialSplit split;
    TemplateBox left;
    TemplateBox right;
};

const std::array<EditorialTemplate, 6>& editorialTemplates();

// How many of `photoCount` photos go to the left page.
int editorialLeftCount(EditorialSplit split, int photoCount);

// One candidate per template, in table order; no photos give none.
std::vector<LayoutCandidate> editorialLayouts(const std::vector<LayoutPhoto>& photos, const LayoutOptions& options);

} // namespace quillory
