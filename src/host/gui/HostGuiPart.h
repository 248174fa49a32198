#pragma once
// quillory-host-gui's side of GuiPart.h. Linking the library installs it (the library's
// link options keep the object that does so), together with the desktop's bus commands.

#include "GuiPart.h"

namespace quillory {

// The part as this copy of the library implements it, for a program that hands it to
// another copy of the host (a loaded module answering a loader).
const GuiPart& hostGuiPart();

} // namespace quillory
