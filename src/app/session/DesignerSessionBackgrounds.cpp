// The page backgrounds of ordinary spreads.
#include "session/DesignerSession.h"

namespace quillory {

void DesignerSession::setPageBackground(bool rightPage, const QString& colour)
{
    const std::string value = colour.toStdString();
    changeActiveSpread([&](const Spread& spread) -> std::optional<Spread> {
        if (spread.isCover())
            return std::nullopt;
        // The same text again records no step.
        if ((rightPage ? spread.bgRight : spread.bgLeft) == value)
            return std::nullopt;
        Spread changed = spread;
        (rightPage ? changed.bgRight : changed.bgLeft) = value;
        return changed;
    });
}

} // namespace quillory
