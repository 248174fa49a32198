/*
 * Computes the next undo history from the current one and an action, leaving the given state
 * unchanged. The past runs from oldest to newest, and the future starts with the step to redo
 * next. An ordinary change records the present list and drops the future. A live change replaces
 * the present without recording it, so a run of them becomes one undo step when a commit then
 * supplies the list from before the run.
 */
#include "document/History.h"

namespace quillory {

namespace {

void pushLimited(std::vector<SpreadList>& past, SpreadList entry)
{
    past.push_back(std::move(entry));
    // Drops the oldest steps, which stand at the front.
    if (past.size() > kHistoryLimit)
        past.erase(past.begin(), past.begin() + static_cast<std::ptrdiff_t>(past.size() - kHistoryLimit));
}

// Merges the lambdas below into one callable, from which std::visit picks by action type. An
// action type that no lambda accepts fails to compile.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

} // namespace

History reduceHistory(const History& state, const HistoryAction& action)
{
    return std::visit(Overloaded{
                          [&](const history::Set& set) {
                              SpreadList next = std::holds_alternative<SpreadList>(set.update)
                                                    ? std::get<SpreadList>(set.update)
                                                    : std::get<SpreadUpdate>(set.update)(state.present);
                              // An update that hands back the present list adds no step and keeps
                              // the redo steps.
                              if (next.isSameAs(state.present))
                                  return state;
                              History result;
                              result.past = state.past;
                              pushLimited(result.past, state.present);
                              result.present = std::move(next);
                              return result;
                          },
                          [&](const history::Undo&) {
                              if (state.past.empty())
                                  return state;
                              History result;
                              // With past A, B, present C and future D, undo gives past A, present
                              // B and future C, D.
                              result.past.assign(state.past.begin(), state.past.end() - 1);
                              result.present = state.past.back();
                              result.future.reserve(state.future.size() + 1);
                              result.future.push_back(state.present);
                              result.future.insert(result.future.end(), state.future.begin(), state.future.end());
                              return result;
                          },
                          [&](const history::Redo&) {
                              if (state.future.empty())
                                  return state;
                              History result;
                              result.past = state.past;
                              // Needs no limit check: undo and redo only move steps between the
                              // two lists, and recording a new step empties the future, so their
                              // total does not grow here.
                              result.past.push_back(state.present);
                              result.present = state.future.front();
                              result.future.assign(state.future.begin() + 1, state.future.end());
                              return result;
                          },
                          [&](const history::Reset& reset) {
                              return History{{}, reset.value, {}};
                          },
                          [&](const history::SetLive& live) {
                              History result = state;
                              // Past and future stay as they are until the commit.
                              result.present = live.value;
                              return result;
                          },
                          [&](const history::Commit& commit) {
                              // The future starts empty, since its steps followed from a state
                              // that has now been replaced.
                              History result;
                              result.past = state.past;
                              // A step that is the very list stored last goes in as a list of its own (the
                              // same spreads, shared): once the history is full its length stays the same,
                              // and the new last step is how the step shows.
                              const bool repeatsLast = !state.past.empty() && commit.prev.isSameAs(state.past.back());
                              pushLimited(result.past, repeatsLast ? SpreadList(commit.prev.toVector()) : commit.prev);
                              result.present = state.present;
                              return result;
                          },
                      },
                      action);
}

// Keeps a selected position valid after the list shrinks: index 5 with length 3 gives 2. An empty
// list gives 0, which is not a valid position, so callers must still check for emptiness.
std::size_t clampActiveIndex(std::size_t index, std::size_t length)
{
    if (length < index + 1)
        return length == 0 ? 0 : length - 1;
    return index;
}

} // namespace quillory
