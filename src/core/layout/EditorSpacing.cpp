/*
 * Converts the album's margin and gap from layout units to page percent, and reads or replaces
 * single frames by page side and index. Horizontal values are divided by the page width and
 * vertical ones by the page height, so one margin gives two different percentages on a page that
 * is not square.
 */
#include "layout/EditorSpacing.h"

namespace quillory {

EditorSpacing editorSpacing(PageInches page, double margin, double gap)
{
    const double pageHeight = pageHeightUnits(page);
    EditorSpacing spacing;
    spacing.mX = margin / kPageWidthUnits * 100;
    spacing.mY = margin / pageHeight * 100;
    spacing.gapX = gap / kPageWidthUnits * 100;
    spacing.gapY = gap / pageHeight * 100;
    return spacing;
}

EditorSpacing editorSpacing(const AlbumSettings& settings)
{
    return editorSpacing(parseAlbumSize(settings.size), settings.margin, settings.gap);
}

} // namespace quillory

namespace quillory {

const SlotRef& frameAtKey(const Spread& spread, FrameKey key)
{
    return spread.page(key.side).at(static_cast<std::size_t>(key.index));
}

// Puts a new record into the list and leaves the old one untouched, so a holder of the old pointer
// still sees the old frame. An index outside the list throws from at().
void replaceFrameAtKey(Spread& spread, FrameKey key, Slot frame)
{
    SlotList& page = spread.page(key.side);
    page.at(static_cast<std::size_t>(key.index)) = std::make_shared<const Slot>(std::move(frame));
}

double unifiedX(const Slot& frame, PageSide side)
{
    return side == PageSide::Right ? 100 + frame.x : frame.x;
}

} // namespace quillory
