/*
 * Supplies the photo menu with the two actions that need a frame place, flipping the photo and
 * replacing its image, each bound to the frame given at construction.
 */
#include "ui/spread/FrameContextMenu.h"

#include "session/DesignerSession.h"
#include "session/PhotoServices.h"
#include "ui/ScreenServices.h"

namespace quillory {

FrameContextMenu::FrameContextMenu(ScreenServices& services, FrameKey frame, const PhotoRef& photo, QWidget* parent)
    : PhotoMenu(
        services, photo,
        [&session = services.session, frame](bool horizontal) { session.frameEdits().flipFramePhoto(frame, horizontal); },
        [photos = services.photos, frame] {
            // Without photo services the action does nothing.
            if (photos)
                photos->originals().replaceFrameImage(frame);
        },
        parent)
{
    setObjectName(QStringLiteral("frameContextMenu"));
    setAccessibleName(QStringLiteral("Frame menu"));
}

} // namespace quillory
