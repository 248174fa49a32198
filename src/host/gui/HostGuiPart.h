#pragma once
// quillory-host-gui's side of GuiPart.h: Qt's image readers, the density of Qt's pictures
// and the desktop's services. Linking the library installs it (gui/LinkedInstall.cpp).

#include "GuiPart.h"

namespace quillory {

// The part as this copy of the library implements it, also for a program that hands it to
// another copy of the host (a loaded module answering a loader).
const GuiPart& hostGuiPart();

} // namespace quillory
