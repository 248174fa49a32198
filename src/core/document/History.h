#pragma once
// Undo history of the spread list: past steps (oldest first, at most 60), the present list
// and the future steps (next redo first). Every action gives a new history value.

#include "document/Album.h"

#include <functional>
#include <variant>
#include <vector>

namespace quillory {

inline constexpr std::size_t kHistoryLimit = 60;

struct History {
    std::vector<SpreadList> past;
    SpreadList present;
    std::vector<SpreadList> future;

    bool canUndo() const { return !past.empty(); }
    bool canRedo() const { return !future.empty(); }
};

using SpreadUpdate = std::function<SpreadList(const SpreadList&)>;

namespace history {
// A new list, or a function of the present list; an update that answers the present list
// itself changed nothing and records no step.
struct Set {
    std::variant<SpreadList, SpreadUpdate> update;
};
struct Undo {};
struct Redo {};
struct Reset {
    SpreadList value;
};
// Replaces the present without recording a step (live edits).
struct SetLive {
    SpreadList value;
};
// Records `prev` as the step before the present (the end of a live edit).
struct Commit {
    SpreadList prev;
};
} // namespace history

using HistoryAction = std::variant<history::Set, history::Undo, history::Redo, history::Reset, history::SetLive, history::Commit>;

History reduceHistory(const History& state, const HistoryAction& action);

// The active spread index after the list changed length: max(0, length - 1) when it would
// point past the end, unchanged otherwise.
std::size_t clampActiveIndex(std::size_t index, std::size_t length);

} // namespace quillory
