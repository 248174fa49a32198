/*
 * Holds the fixed table of page templates and turns an entry into frames. Callers look a template
 * up by id with findPageTemplate and pass it to templateContentFrames, which builds new frames on
 * each call. Rectangles are percentages of the content area, measured from its top left, and carry
 * no margins or gaps.
 */
#include "layout/PageTemplates.h"

namespace quillory {

// The table is built on the first call and kept until the program ends, so pointers returned by
// findPageTemplate stay valid.
const std::vector<PageTemplate>& pageTemplates()
{
    // Thirds are 33.3, 33.4 and 33.3 wide so that they add up to 100.
    static const std::vector<PageTemplate> templates = {
        {"Full Photo", "full", {{"f1", 0, 0, 100, 100}}},
        {"Vertical Split (2)", "vsplit", {{"v1", 0, 0, 50, 100}, {"v2", 50, 0, 50, 100}}},
        {"Horizontal Split (2)", "hsplit", {{"h1", 0, 0, 100, 50}, {"h2", 0, 50, 100, 50}}},
        {"Asymmetric (3)", "asym3", {{"a1", 0, 0, 50, 100}, {"a2", 50, 0, 50, 50}, {"a3", 50, 50, 50, 50}}},
        {"Asymmetric Right (3)", "asym3r", {{"ar1", 0, 0, 50, 50}, {"ar2", 0, 50, 50, 50}, {"ar3", 50, 0, 50, 100}}},
        {"Columns (3)", "vsplit3", {{"c1", 0, 0, 33.3, 100}, {"c2", 33.3, 0, 33.4, 100}, {"c3", 66.7, 0, 33.3, 100}}},
        {"Rows (3)", "hsplit3", {{"r1", 0, 0, 100, 33.3}, {"r2", 0, 33.3, 100, 33.4}, {"r3", 0, 66.7, 100, 33.3}}},
        {"Grid (4)", "grid4", {{"g1", 0, 0, 50, 50}, {"g2", 50, 0, 50, 50}, {"g3", 0, 50, 50, 50}, {"g4", 50, 50, 50, 50}}},
        {"Feature + Strip (3)", "featureStrip", {{"fs1", 0, 0, 100, 60}, {"fs2", 0, 60, 50, 40}, {"fs3", 50, 60, 50, 40}}},
        {"Hero Left (3)", "heroLeft", {{"hl1", 0, 0, 60, 100}, {"hl2", 60, 0, 40, 50}, {"hl3", 60, 50, 40, 50}}},
        {"Filmstrip (4)",
         "filmstrip",
         {{"f1", 0, 0, 25, 100}, {"f2", 25, 0, 25, 100}, {"f3", 50, 0, 25, 100}, {"f4", 75, 0, 25, 100}}},
        {"Grid (6)",
         "grid6",
         {{"x1", 0, 0, 33.3, 50},
          {"x2", 33.3, 0, 33.4, 50},
          {"x3", 66.7, 0, 33.3, 50},
          {"x4", 0, 50, 33.3, 50},
          {"x5", 33.3, 50, 33.4, 50},
          {"x6", 66.7, 50, 33.3, 50}}},
    };
    return templates;
}

const PageTemplate* findPageTemplate(std::string_view id)
{
    // The string_view makes this a comparison of text, not of pointers. An unknown id falls
    // through to null, which callers must rule out before dereferencing.
    for (const PageTemplate& pageTemplate : pageTemplates())
        if (id == pageTemplate.id)
            return &pageTemplate;
    return nullptr;
}

SlotList templateContentFrames(const PageTemplate& pageTemplate)
{
    SlotList frames;
    for (const TemplateSlot& slot : pageTemplate.slots) {
        // Only the id and rectangle are set. Ids repeat between uses of a template, and "f1"
        // occurs in both "full" and "filmstrip", so a caller needing distinct ids must assign new
        // ones, as emptyFullPage does.
        auto frame = std::make_shared<Slot>();
        frame->id = slot.id;
        frame->x = slot.x;
        frame->y = slot.y;
        frame->w = slot.w;
        frame->h = slot.h;
        frames.push_back(std::move(frame));
    }
    return frames;
}

} // namespace quillory
