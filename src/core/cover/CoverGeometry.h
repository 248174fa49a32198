#pragma once
// The cover sheet in inches from its top-left corner: a turn-in at each end, the back cover,
// the spine and the front cover side by side. The editor, the strip's thumbnails and the
// renderer all place the cover's photos, colours, logo and title from it.

#include "document/Album.h"
#include "document/AlbumSize.h"
#include "layout/CoverPhotoFit.h"

#include <optional>
#include <string>

namespace quillory {

inline constexpr double kDefaultSpineWidth = 0.75;
inline constexpr double kMinimumSpineWidth = 0.1;

struct CoverRect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
    friend bool operator==(const CoverRect&, const CoverRect&) = default;
};

struct CoverGeometry {
    double pw = 0;    // page width
    double ph = 0;    // page height
    double wrap = 1;  // turn-in at the left and the right end
    double spine = 0; // spine width actually used
    double W = 0;     // whole sheet
    double H = 0;
    CoverRect back; // back cover with its turn-in
    CoverRect spineRect;
    CoverRect front;     // front cover with its turn-in
    double trimLeft = 0; // fold lines of the turn-ins
    double trimRight = 0;
    CoverRect backPage;  // the visible back cover
    CoverRect frontPage; // the visible front cover
};

// A missing, zero or non-numeric spine width means the default 0.75 inch; anything thinner
// than 0.1 inch, negative widths included, is 0.1.
CoverGeometry coverGeometry(PageInches page, std::optional<double> spineWidth = kDefaultSpineWidth);
// `size` is the album's "WxH" text in inches.
CoverGeometry coverGeometry(const std::optional<std::string>& size, std::optional<double> spineWidth = kDefaultSpineWidth);
// The geometry of a cover of this album: the album's size and the cover's spine width.
CoverGeometry coverGeometry(const AlbumSettings& settings, const CoverFields& cover);

// Centre of the visible back cover, in percent of the sheet's width and height.
Point backPageCentre(const CoverGeometry& geometry);

// Title anchors on the front page's centre line at 20 %, 50 % and 80 % of its height, in
// percent of the sheet.
struct TitlePositions {
    Point top;
    Point middle;
    Point bottom;
};
TitlePositions titlePositions(const CoverGeometry& geometry);

// A point on the front page's centre line at `fraction` of its height, in percent of the sheet.
Point frontPageAnchor(const CoverGeometry& geometry, double fraction);

// The rectangle the side's photo fills. The back photo fills the back cover with its turn-in;
// the front photo reaches over the spine while the spine matches the front ("front" mode),
// else it fills the front cover with its turn-in.
CoverRect coverRegion(const CoverFields& cover, const CoverGeometry& geometry, CoverSide side);

// The region's size as the photo fitting takes it.
inline CoverRegion regionSize(const CoverRect& rect)
{
    return CoverRegion{rect.w, rect.h};
}

} // namespace quillory
