#pragma once
// The context menu of a frame holding a photo: the photo menu, mirroring the frame's photo,
// opened so that it stays inside the window.

#include "layout/EditorSpacing.h"
#include "ui/common/PhotoMenu.h"

namespace quillory {

class FrameContextMenu : public PhotoMenu {
    Q_OBJECT
public:
    // Kept this far inside the window.
    static constexpr int kWindowInset = 8;

    FrameContextMenu(ScreenServices& services, FrameKey frame, const PhotoRef& photo, QWidget* parent = nullptr);

    // Opens at `global`, shifted so it stays kWindowInset pixels inside `window` (global
    // coordinates).
    void openAt(QPoint global, const QRect& window);
};

} // namespace quillory
