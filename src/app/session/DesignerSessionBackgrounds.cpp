// The page backgrounds of ordinary spreads.
#include "session/DesignerSession.h"

namespace quillory {

namespace {

// The spread with the page's background set; none when that changes nothing (the same text
// again records no step) or the spread is the cover.
std::optional<Spread> withPageBackground(const Spread& spread, bool rightPage, const std::string& value)
{
    if (spread.isCover() || (rightPage ? spread.bgRight : spread.bgLeft) == value)
        return std::nullopt;
    Spread changed = spread;
    (rightPage ? changed.bgRight : changed.bgLeft) = value;
    return changed;
}

} // namespace

void DesignerSession::setPageBackground(bool rightPage, const QString& colour)
{
    const std::string value = colour.toStdString();
    changeActiveSpread([&](const Spread& spread) { return withPageBackground(spread, rightPage, value); });
}

void DesignerSession::previewPageBackground(bool rightPage, const QString& colour)
{
    const std::string value = colour.toStdString();
    previewActiveSpread([&](const Spread& spread) { return withPageBackground(spread, rightPage, value); });
}

} // namespace quillory
