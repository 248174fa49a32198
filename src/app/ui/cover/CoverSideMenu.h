#pragma once
// The context menu of a cover photo: the photo menu acting on the side's photo.

#include "layout/CoverPhotoFit.h"
#include "ui/common/PhotoMenu.h"

namespace quillory {

class CoverSideMenu : public PhotoMenu {
    Q_OBJECT
public:
    CoverSideMenu(ScreenServices& services, CoverSide side, const PhotoRef& photo, QWidget* parent = nullptr);
};

} // namespace quillory
