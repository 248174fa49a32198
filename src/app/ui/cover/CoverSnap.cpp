#include "ui/cover/CoverSnap.h"

#include <cmath>
#include <initializer_list>

namespace quillory {

namespace {

// The nearest candidate closer than the threshold; the first wins a tie.
std::optional<double> nearest(double value, std::initializer_list<double> candidates)
{
    std::optional<double> best;
    double bestDistance = kCoverSnapThreshold;
    for (const double candidate : candidates) {
        const double distance = std::abs(value - candidate);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

CoverSnap snapCoverItem(CoverItem item, Point raw, const CoverFields& cover, const CoverGeometry& g)
{
    const CoverRect& page = item == CoverItem::Logo ? g.backPage : g.frontPage;
    const double pageCentreX = (page.x + page.w / 2) / g.W * 100;
    const double pageMiddleY = (page.y + page.h / 2) / g.H * 100;
    // The other item's height: the title's for the logo, the logo's for the title.
    const double otherY =
        item == CoverItem::Logo ? (cover.textPos ? cover.textPos->y : 50.0) : (cover.logoPos ? cover.logoPos->y : 50.0);
    CoverSnap snap{raw, nearest(raw.x, {pageCentreX, 50.0}), nearest(raw.y, {pageMiddleY, otherY})};
    if (snap.guideX)
        snap.position.x = *snap.guideX;
    if (snap.guideY)
        snap.position.y = *snap.guideY;
    return snap;
}

} // namespace quillory
