#pragma once
// An immutable list shared between owners. Copies share the same items; a changed list is
// built anew and reuses the unchanged items, so undo steps cost one vector of pointers.

#include <memory>
#include <vector>

namespace quillory {

template <class T>
class SharedList {
public:
    SharedList()
        : items_(emptyItems())
    {
    }
    explicit SharedList(std::vector<T> items)
        : items_(std::make_shared<const std::vector<T>>(std::move(items)))
    {
    }

    std::size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    const T& operator[](std::size_t i) const { return (*items_)[i]; }
    const T& front() const { return items_->front(); }
    const T& back() const { return items_->back(); }
    auto begin() const { return items_->begin(); }
    auto end() const { return items_->end(); }
    const std::vector<T>& items() const { return *items_; }

    // A copy of the items to build a changed list from.
    std::vector<T> toVector() const { return *items_; }

    // True when both refer to the very same list (an update that changed nothing).
    bool isSameAs(const SharedList& other) const { return items_ == other.items_; }

private:
    static const std::shared_ptr<const std::vector<T>>& emptyItems()
    {
        static const auto empty = std::make_shared<const std::vector<T>>();
        return empty;
    }
    std::shared_ptr<const std::vector<T>> items_;
};

} // namespace quillory
