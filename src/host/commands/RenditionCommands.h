#pragma once
// Reduced copies of photos, by path (cached) or from bytes.

namespace quillory {
class CommandBus;
void registerRenditionCommands(CommandBus& bus);
} // namespace quillory
