// Linking quillory-host-gui installs it in the host: its part (GuiPart.h) and the desktop's
// bus commands are in place before main. The library's link options name the variable
// below, so every program that links the library keeps this object.
#include "bus/LinkedCommands.h"
#include "gui/DesktopGuiCommands.h"
#include "gui/HostGuiPart.h"

namespace {

int installLinkedPart()
{
    quillory::installGuiPart(quillory::hostGuiPart());
    quillory::addLinkedCommandFamily(quillory::registerDesktopGuiCommands);
    return 1;
}

} // namespace

extern "C" int quillory_host_gui_installed;
int quillory_host_gui_installed = installLinkedPart();
