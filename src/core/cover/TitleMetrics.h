#pragma once
// How the cover's title block is set: sizes relative to the drawn cover's height, the type
// of the cover's preset or of its own font, the colour, letter spacing and capitals.

#include "document/Album.h"

#include <string>
#include <vector>

namespace quillory {

struct TitleMetrics {
    double titleSize = 0;     // T
    double secondarySize = 0; // event name and date: 0.34 × T
    // CSS font-family list: the cover's own font (quoted) before the preset's list.
    std::string fontFamily;
    // The same families one by one, quotes removed, the generic family last.
    std::vector<std::string> families;
    double weight = 400;
    bool italic = false;
    std::string colour;
    double letterSpacing = 0; // points
    bool upper = false;       // title and event name in capitals; the date never

    // The letter spacing in pixels when the cover is drawn at `pixelsPerInch`.
    double letterSpacingPixels(double pixelsPerInch) const { return letterSpacing * pixelsPerInch / 72; }
};

// Metrics for a cover drawn `coverHeight` units high (pixels, or any other drawing unit).
TitleMetrics titleMetrics(const CoverFields& cover, double coverHeight);

enum class TitleLineKind { Title, EventName, Date };

struct TitleLine {
    TitleLineKind kind;
    std::string text;
    bool capitals = false; // shown in capitals (the preset sets its title and event name so)
    bool secondary() const { return kind != TitleLineKind::Title; }
};

// The non-empty lines of the title block in order: title, event name, date.
std::vector<TitleLine> titleLines(const CoverFields& cover);

} // namespace quillory
