#pragma once
// Adobe Photoshop and opening URLs. The installed font families and the screen's colours
// are commands of the Gui part (gui/DesktopGuiCommands.h).

namespace quillory {

class CommandBus;
void registerDesktopCommands(CommandBus& bus);

} // namespace quillory
