#pragma once
// The context menu of a placed photo, shared by spread frames and cover sides: mirror the
// photo, replace it with another file or build it again from its original, and the desktop's
// own actions on the original file ("Show in Explorer", "Edit in Adobe Photoshop"). Everything
// after "Replace Image…" needs the host and the photo's path. A failure shows the host's text
// as an error notice. The menu deletes itself when closed.

#include "document/Album.h"

#include <QMenu>

#include <functional>

namespace quillory {

struct ScreenServices;

class PhotoMenu : public QMenu {
    Q_OBJECT
public:
    // `flip` mirrors the photo where it is placed: across (true) or up and down (false);
    // `replace` puts another file's photo there.
    PhotoMenu(ScreenServices& services, const PhotoRef& photo, const std::function<void(bool horizontal)>& flip,
              const std::function<void()>& replace, QWidget* parent = nullptr);

    // Kept this far inside the window.
    static constexpr int kWindowInset = 8;
    // Opens at `global`, shifted so it stays kWindowInset pixels inside `window` (global
    // coordinates).
    void openAt(QPoint global, const QRect& window);

private:
    QAction* addTitled(const QString& title);
    // Runs `command` ("show_in_explorer" or "edit_in_photoshop") on the photo's path; on success
    // `done` is shown, on failure the host's text, else `failure`.
    void runFileCommand(const QString& command, const QString& done, const QString& failure);

    ScreenServices& services_;
    PhotoRef photo_;
};

} // namespace quillory
