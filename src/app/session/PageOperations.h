#pragma once
// Rebuilding one page of an ordinary spread: applying a page template, re-flowing a page
// after one of its photos is removed, and laying a page out again when it receives a photo
// dragged out of a frame. Each answers the changed spread, or none when nothing applies.

#include "document/Album.h"
#include "layout/EditorSpacing.h"
#include <optional>
#include <string_view>

namespace quillory {

// The frames of the page template `templateId` ("full", "grid4", …), spaced with the album's
// margin and gap, take the photos of the page's current frames in order (none for an empty or
// missing one), centred at zoom 1; photos beyond the template's frames leave the page.
std::optional<Spread> spreadWithPageTemplate(const Spread& spread, PageSide side, std::string_view templateId,
                                             const AlbumSettings& settings);

// The page without `frame`: its remaining photos laid out by the best
// single-page layout, each keeping its zoom; or one empty full-page frame when no photo
// remains.
std::optional<Spread> spreadWithPageReflowed(const Spread& spread, FrameKey frame, const AlbumSettings& settings);

// The photo of the frame `source` dropped on page `target`: the source
// frame is emptied, and the target page's photos followed by the dropped one are laid out
// by the best single-page layout. An emptied source frame on the other page stays.
std::optional<Spread> spreadWithFramePhotoDropped(const Spread& spread, FrameKey source, PageSide target,
                                                  const AlbumSettings& settings);

} // namespace quillory
