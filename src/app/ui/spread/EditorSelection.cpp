/*
 * Keeps an ordered list of frame places and resolves each one against whatever spread the caller
 * passes in. The order carries meaning: the back of the list is the latest pick and decides the
 * selected photo. A place is just a page side and an index, so lookups are range-checked and a
 * stale entry gives null instead of a wrong read.
 */
#include "ui/spread/EditorSelection.h"

#include <algorithm>

namespace quillory {

const Slot* findFrame(const Spread& spread, FrameKey key)
{
    const SlotList& page = spread.page(key.side);
    return key.index >= 0 && key.index < int(page.size()) ? page[std::size_t(key.index)].get() : nullptr;
}

bool EditorSelection::contains(FrameKey key) const
{
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

std::optional<FrameKey> EditorSelection::single() const
{
    return keys_.size() == 1 ? std::optional(keys_.front()) : std::nullopt;
}

std::optional<FrameKey> EditorSelection::last() const
{
    return keys_.empty() ? std::nullopt : std::optional(keys_.back());
}

bool EditorSelection::set(FrameKeys keys)
{
    // Order counts in this comparison: the same frames picked in another order are a change,
    // because last() and photo() may then differ.
    if (keys == keys_)
        return false;
    keys_ = std::move(keys);
    return true;
}

bool EditorSelection::toggle(FrameKey key)
{
    const auto it = std::find(keys_.begin(), keys_.end(), key);
    // A frame toggled off and on again goes to the back and becomes the latest pick.
    if (it != keys_.end())
        keys_.erase(it);
    else
        keys_.push_back(key);
    return true;
}

bool EditorSelection::prune(const Spread& spread)
{
    return std::erase_if(keys_, [&](FrameKey key) { return findFrame(spread, key) == nullptr; }) > 0;
}

PhotoRef EditorSelection::photo(const Spread& spread) const
{
    if (keys_.empty())
        return nullptr;
    const Slot* frame = findFrame(spread, keys_.back());
    return frame ? frame->image : nullptr;
}

FrameKeys EditorSelection::allFrames(const Spread& spread)
{
    FrameKeys keys;
    for (const PageSide side : kPageSides)
        for (int i = 0; i < int(spread.page(side).size()); ++i)
            keys.push_back({side, i});
    return keys;
}

FrameKeys EditorSelection::photoFrames(const Spread& spread)
{
    FrameKeys keys;
    for (const FrameKey key : allFrames(spread))
        if (findFrame(spread, key)->image)
            keys.push_back(key);
    return keys;
}

} // namespace quillory
