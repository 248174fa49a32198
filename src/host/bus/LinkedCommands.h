#pragma once
// Command families of libraries linked beside the host, such as the desktop's fonts and
// screen from quillory-host-gui: a library adds its family as it is loaded, and every bus
// made afterwards registers it with its own commands.

namespace quillory {

class CommandBus;

using CommandFamily = void (*)(CommandBus& bus);
void addLinkedCommandFamily(CommandFamily family);

// Registers the families added so far; the bus does so as it is made.
void registerLinkedCommandFamilies(CommandBus& bus);

} // namespace quillory
