#include "ui/spread/FrameContextMenu.h"

#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"

#include <algorithm>

namespace quillory {

FrameContextMenu::FrameContextMenu(ScreenServices& services, FrameKey frame, const PhotoRef& photo, QWidget* parent)
    : PhotoMenu(services, photo,
                [&session = services.session, frame](bool horizontal) {
                    session.flipFramePhoto(frame.rightPage, frame.index, horizontal);
                },
                parent)
{
    setObjectName(QStringLiteral("frameContextMenu"));
    setAccessibleName(QStringLiteral("Frame menu"));
}

void FrameContextMenu::openAt(QPoint global, const QRect& window)
{
    const QSize size = sizeHint();
    const QRect inside = window.adjusted(kWindowInset, kWindowInset, -kWindowInset, -kWindowInset);
    const int x = std::max(inside.left(), std::min(global.x(), inside.right() + 1 - size.width()));
    const int y = std::max(inside.top(), std::min(global.y(), inside.bottom() + 1 - size.height()));
    popup(QPoint(x, y));
}

} // namespace quillory
