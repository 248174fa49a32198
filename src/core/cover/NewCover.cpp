/*
 * Builds the starting cover spread for an album, with a new id and its positions computed from the
 * album's size.
 */
#include "cover/NewCover.h"

#include "cover/CoverGeometry.h"
#include "document/RandomIds.h"

namespace quillory {

Spread makeCover(const AlbumSettings& settings)
{
    // Must use the same spine width as the one stored below: logo and title positions are
    // percentages of the whole sheet, whose width includes the spine.
    const CoverGeometry geometry = coverGeometry(settings.size, kDefaultSpineWidth);
    Spread spread;
    spread.id = newItemId();
    spread.isCoverKey = true;
    CoverFields& c = spread.cover;
    c.backCrop = Point{0, 0};
    c.backScale = 1;
    c.frontCrop = Point{0, 0};
    c.frontScale = 1;
    c.setBackMode(BackMode::Photo);
    c.backColor = kNeutralCoverColour;
    c.setSpineMode(SpineMode::Front);
    c.spineColor = kNeutralCoverColour;
    c.spineWidth = kDefaultSpineWidth;
    c.grain = 0;
    c.grainScale = 0.8;
    c.logoPos = backPageCentre(geometry);
    c.logoScale = 1;
    c.title = settings.name.empty() ? std::string("Album Title") : settings.name;
    c.eventName = "";
    c.date = "";
    c.textPos = frontPageAnchor(geometry, kNewCoverTitleHeight);
    c.textAlign = "center";
    c.titleScale = 1;
    c.vibe = 7;
    // Set but empty, so the title is drawn in the preset's colour.
    c.textColor = std::optional<std::string>();
    return spread;
}

} // namespace quillory
