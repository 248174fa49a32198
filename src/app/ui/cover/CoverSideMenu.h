#pragma once
// The context menu of a cover photo: mirror it, and the desktop's own actions on the photo's
// original file ("Show in Explorer", "Edit in Adobe Photoshop"), which need the host and a
// path. A failure of those shows its text as an error notice.

#include "document/Album.h"
#include "layout/CoverPhotoFit.h"

#include <QMenu>

namespace quillory {

struct ScreenServices;

class CoverSideMenu : public QMenu {
    Q_OBJECT
public:
    CoverSideMenu(ScreenServices& services, CoverSide side, const PhotoRef& photo, QWidget* parent = nullptr);

private:
    void runHostCommand(const QString& command);

    ScreenServices& services_;
    PhotoRef photo_;
};

} // namespace quillory
