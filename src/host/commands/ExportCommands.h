#pragma once
// The export folder writer and showing files in the file manager.

namespace quillory {
class CommandBus;
void registerExportCommands(CommandBus& bus);
} // namespace quillory
