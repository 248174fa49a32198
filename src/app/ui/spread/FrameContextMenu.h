#pragma once
// The context menu of a frame holding a photo: mirror the photo, and the desktop's own
// actions on the photo's original file ("Show in Explorer", "Edit in Adobe Photoshop"), which
// need the host and a path. A failure of those shows its text as an error notice.

#include "document/Album.h"
#include "layout/EditorSpacing.h"

#include <QMenu>

namespace quillory {

struct ScreenServices;

class FrameContextMenu : public QMenu {
    Q_OBJECT
public:
    // Kept this far inside the window.
    static constexpr int kWindowInset = 8;

    FrameContextMenu(ScreenServices& services, FrameKey frame, const PhotoRef& photo, QWidget* parent = nullptr);

    // Opens at `global`, shifted so it stays kWindowInset pixels inside `window` (global
    // coordinates).
    void openAt(QPoint global, const QRect& window);

private:
    void runHostCommand(const QString& command);

    ScreenServices& services_;
    PhotoRef photo_;
};

} // namespace quillory
