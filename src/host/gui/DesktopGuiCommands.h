#pragma once
// The bus commands that read the desktop through Qt Gui: the installed font families and the
// colour of the screen under the pointer.

#include <QStringList>

namespace quillory {

class CommandBus;
void registerDesktopGuiCommands(CommandBus& bus);

// Family names in code-point order without duplicates.
QStringList sortedUniqueFamilies(QStringList families);

} // namespace quillory
