/*
 * Each test feeds a History and one action to reduceHistory and uses the History it returns, so
 * earlier values stay available for comparison. Steps are told apart by isSameAs, which
 * distinguishes two lists even when their spreads are equal. The tests cover the step limit, undo
 * and redo, live edits that are recorded only by a later Commit, and the clamping of the active
 * index. One test checks the id and number texts from RandomIds.
 */
#include "document/BlankSpread.h"
#include "document/History.h"
#include "document/RandomIds.h"

#include <gtest/gtest.h>

using namespace quillory;

namespace {
// Every call makes new spreads in a new list, so two results of listOf(1) are different steps to
// isSameAs.
SpreadList listOf(int spreads)
{
    std::vector<SpreadRef> items;
    for (int i = 0; i < spreads; ++i)
        items.push_back(makeSpreadRef());
    return SpreadList(std::move(items));
}
} // namespace

TEST(History, KeepsSixtyStepsAndClearsRedoOnChange)
{
    History h = reduceHistory({}, history::Reset{listOf(1)});
    // states[0] is the Reset list and states[i] the list after the i-th Set, which gives later
    // checks an exact step to compare with.
    std::vector<SpreadList> states{h.present};
    for (int i = 0; i < 61; ++i) {
        h = reduceHistory(h, history::Set{listOf(1)});
        states.push_back(h.present);
    }
    // Sixty-one changes push states[0] to states[60]; the limit drops states[0] and leaves
    // states[1] to states[60], with states[61] as the present.
    EXPECT_EQ(h.past.size(), 60u);
    for (int i = 0; i < 60; ++i)
        h = reduceHistory(h, history::Undo{});
    EXPECT_TRUE(h.present.isSameAs(states[1])); // the oldest step was dropped
    // With no past left, Undo hands back the same present and leaves all sixty redo steps in
    // place.
    const History stuck = reduceHistory(h, history::Undo{});
    EXPECT_TRUE(stuck.present.isSameAs(h.present));
    EXPECT_EQ(stuck.future.size(), 60u);

    h = reduceHistory(h, history::Redo{});
    EXPECT_TRUE(h.present.isSameAs(states[2]));
    EXPECT_TRUE(h.future.front().isSameAs(states[3])); // next redo first
    h = reduceHistory(h, history::Set{listOf(2)});
    EXPECT_FALSE(h.canRedo());
    EXPECT_TRUE(h.canUndo());
}

TEST(History, UnchangedUpdateRecordsNothing)
{
    const History h = reduceHistory({}, history::Reset{listOf(1)});
    // The function form of Set receives the present list; handing that same list back counts as no
    // change.
    const History same = reduceHistory(h, history::Set{SpreadUpdate([](const SpreadList& present) { return present; })});
    EXPECT_TRUE(same.past.empty());
    const History changed = reduceHistory(h, history::Set{SpreadUpdate([](const SpreadList& present) {
                                              auto items = present.toVector();
                                              items.push_back(makeSpreadRef());
                                              return SpreadList(std::move(items));
                                          })});
    ASSERT_EQ(changed.past.size(), 1u);
    EXPECT_TRUE(changed.past[0].isSameAs(h.present));
    // The unchanged spread is shared with the step before, not copied.
    EXPECT_EQ(changed.present[0], h.present[0]);
}

TEST(History, LiveEditsCommitAsOneStep)
{
    History h = reduceHistory({}, history::Reset{listOf(1)});
    // One Set and one Undo leave an empty past and one redo step, so a live edit that touched
    // either would show.
    h = reduceHistory(h, history::Set{listOf(1)});
    h = reduceHistory(h, history::Undo{});
    ASSERT_TRUE(h.canRedo());
    // SetLive replaces the present without recording it, so the caller must hold the list from
    // before the first move and pass it to Commit.
    const SpreadList before = h.present;
    for (int move = 0; move < 10; ++move)
        h = reduceHistory(h, history::SetLive{listOf(1)});
    EXPECT_TRUE(h.past.empty());
    EXPECT_TRUE(h.canRedo()); // live edits leave the steps alone
    h = reduceHistory(h, history::Commit{before});
    EXPECT_EQ(h.past.size(), 1u);
    EXPECT_FALSE(h.canRedo());
    // Commit records the step even when it equals the present.
    h = reduceHistory(h, history::Commit{h.present});
    EXPECT_EQ(h.past.size(), 2u);
    h = reduceHistory(h, history::Reset{listOf(3)});
    EXPECT_FALSE(h.canUndo());
    EXPECT_EQ(h.present.size(), 3u);
}

TEST(History, ActiveIndexFollowsShorterLists)
{
    // An index past the end becomes the last one, 4 of 3 giving 2, and an empty list gives 0.
    EXPECT_EQ(clampActiveIndex(4, 3), 2u);
    EXPECT_EQ(clampActiveIndex(2, 3), 2u);
    EXPECT_EQ(clampActiveIndex(5, 0), 0u);
}

TEST(RandomIds, Forms)
{
    // Ids are random, so the length and digit rules are tried on fifty of them.
    for (int i = 0; i < 50; ++i) {
        const std::string id = newItemId();
        EXPECT_LE(id.size(), 9u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    }
    // The first base 36 digit is the fraction times 36: 0.5 gives 18, written "i", and 0.25 gives
    // 9.
    EXPECT_EQ(fractionBase36Digits(0.5), "i");
    EXPECT_EQ(fractionBase36Digits(0.25), "9");
    EXPECT_EQ(integerBase36(36 * 36), "100");
    EXPECT_EQ(shortestDecimal(0.1), "0.1");
    const std::string key = newProjectKey(1700000000000);
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(key.rfind("proj_" + integerBase36(1700000000000) + "_", 0), 0u);
    EXPECT_LE(key.size(), std::string("proj_" + integerBase36(1700000000000) + "_").size() + 6);
}

TEST(History, CommitOnAFullHistoryRecordsAStepEqualToTheLast)
{
    History h = reduceHistory({}, history::Reset{listOf(1)});
    // Sixty changes after the Reset fill the past exactly, with nothing dropped yet.
    for (int i = 0; i < 60; ++i)
        h = reduceHistory(h, history::Set{listOf(1)});
    ASSERT_EQ(h.past.size(), kHistoryLimit);
    ASSERT_FALSE(h.canRedo());
    const History before = h;

    // The committed list is already the last step, so the past now ends with two steps of equal
    // spreads.
    h = reduceHistory(h, history::Commit{before.past.back()});
    ASSERT_EQ(h.past.size(), kHistoryLimit);
    EXPECT_TRUE(h.past.front().isSameAs(before.past[1])) << "the oldest step is dropped";
    // The new step holds the same spreads yet is a step of its own, so a full history whose
    // length cannot change still shows that it changed.
    EXPECT_FALSE(h.past.back().isSameAs(before.past.back()));
    EXPECT_EQ(h.past.back().items(), before.past.back().items());
    EXPECT_TRUE(h.past[h.past.size() - 2].isSameAs(before.past.back()));
    EXPECT_TRUE(h.present.isSameAs(before.present));

    // Both steps undo to the same spreads.
    h = reduceHistory(h, history::Undo{});
    h = reduceHistory(h, history::Undo{});
    EXPECT_EQ(h.present.items(), before.past.back().items());
}
