/*
 * Fills in the generic photo menu with two actions bound to one cover side: flipping its photo and
 * replacing its image. The base class gets both as callbacks, so the side is fixed when the menu
 * is made.
 */
#include "ui/cover/CoverSideMenu.h"

#include "session/CoverEdits.h"
#include "session/DesignerSession.h"
#include "session/PhotoServices.h"
#include "ui/ScreenServices.h"

namespace quillory {

CoverSideMenu::CoverSideMenu(ScreenServices& services, CoverSide side, const PhotoRef& photo, QWidget* parent)
    : PhotoMenu(
        services, photo,
        [&session = services.session, side](bool horizontal) { CoverEdits(session).flipPhoto(side, horizontal); },
        [photos = services.photos, side] {
            // Without photo services the replace action does nothing.
            if (photos)
                photos->originals().replaceCoverImage(side);
        },
        parent)
{
    setObjectName(QStringLiteral("coverSideMenu"));
    setAccessibleName(side == CoverSide::Back ? QStringLiteral("Back cover photo menu")
                                              : QStringLiteral("Front cover photo menu"));
}

} // namespace quillory
