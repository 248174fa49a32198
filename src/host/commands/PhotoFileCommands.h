#pragma once
// Photo picking and reading whole files by path.

namespace quillory {
class CommandBus;
void registerPhotoFileCommands(CommandBus& bus);
} // namespace quillory
