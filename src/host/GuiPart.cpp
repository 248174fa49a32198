/*
 * Keeps the address of one GUI part in an atomic that threads share, set directly by
 * installGuiPart or through the registered loader when guiPart first finds none.
 */
#include "GuiPart.h"

#include <atomic>
#include <mutex>

namespace quillory {

namespace {

std::atomic<const GuiPart*> installed{nullptr};
std::atomic<GuiPartLoader> loader{nullptr};
std::once_flag loading;

} // namespace

void installGuiPart(const GuiPart& part)
{
    installed.store(&part);
}

void setGuiPartLoader(GuiPartLoader load)
{
    loader.store(load);
}

const GuiPart* guiPart()
{
    if (const GuiPart* part = installed.load())
        return part;
    // This one chance is spent even when no loader is set or it answers null, so a loader set
    // afterwards is not used.
    std::call_once(loading, [] {
        if (const GuiPartLoader load = loader.load())
            if (const GuiPart* part = load())
                installed.store(part);
    });
    return installed.load();
}

const GuiPart* presentGuiPart()
{
    return installed.load();
}

} // namespace quillory
