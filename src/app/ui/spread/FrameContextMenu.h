#pragma once
// The context menu of a frame holding a photo: the photo menu acting on the frame's photo,
// opened so that it stays inside the window.

#include "layout/EditorSpacing.h"
#include "ui/common/PhotoMenu.h"

namespace quillory {

class FrameContextMenu : public PhotoMenu {
    Q_OBJECT
public:
    FrameContextMenu(ScreenServices& services, FrameKey frame, const PhotoRef& photo, QWidget* parent = nullptr);
};

} // namespace quillory
