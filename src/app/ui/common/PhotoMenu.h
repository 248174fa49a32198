#pragma once
// The context menu of a placed photo, shared by spread frames and cover sides: mirror the
// photo, and the desktop's own actions on the photo's original file ("Show in Explorer",
// "Edit in Adobe Photoshop"), which need the host and a path. A failure of those shows its
// text as an error notice. The menu deletes itself when closed.

#include "document/Album.h"

#include <QMenu>

#include <functional>

namespace quillory {

struct ScreenServices;

class PhotoMenu : public QMenu {
    Q_OBJECT
public:
    // `flip` mirrors the photo where it is placed: across (true) or up and down (false).
    PhotoMenu(ScreenServices& services, const PhotoRef& photo, std::function<void(bool horizontal)> flip,
              QWidget* parent = nullptr);

private:
    QAction* addTitled(const QString& title);
    // Runs `command` ("show_in_explorer" or "edit_in_photoshop") on the photo's path.
    void runFileCommand(const QString& command);

    ScreenServices& services_;
    PhotoRef photo_;
};

} // namespace quillory
