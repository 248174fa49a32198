/*
 * Keeps one process-wide list of registration functions and runs them on a given bus in the order
 * they were added.
 */
#include "bus/LinkedCommands.h"

#include <mutex>
#include <vector>

namespace quillory {

namespace {

std::mutex familiesMutex;

std::vector<CommandFamily>& linkedFamilies()
{
    // Built on first use, so a family added during static initialisation finds the list ready.
    static std::vector<CommandFamily> families;
    return families;
}

} // namespace

void addLinkedCommandFamily(CommandFamily family)
{
    const std::lock_guard lock(familiesMutex);
    linkedFamilies().push_back(family);
}

void registerLinkedCommandFamilies(CommandBus& bus)
{
    // Held while the families run, so a family must not add another from inside its call.
    const std::lock_guard lock(familiesMutex);
    for (const CommandFamily family : linkedFamilies())
        family(bus);
}

} // namespace quillory
