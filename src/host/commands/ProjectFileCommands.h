#pragma once
// Project file transfer: the chunked save and open channels and file version polling.

namespace quillory {
class CommandBus;
void registerProjectFileCommands(CommandBus& bus);
} // namespace quillory
