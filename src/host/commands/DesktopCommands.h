#pragma once
// Adobe Photoshop, installed font families, screen colour sampling and opening URLs.

#include <QStringList>

namespace quillory {

class CommandBus;
void registerDesktopCommands(CommandBus& bus);

// Family names in code-point order without duplicates.
QStringList sortedUniqueFamilies(QStringList families);

} // namespace quillory
