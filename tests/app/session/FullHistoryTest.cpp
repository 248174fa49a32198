// A history already holding its 60 steps keeps the same length as steps come and go; the
// session must still see and record every new step.
#include "session/LayoutSessionFixture.h"

using namespace quillory;
using namespace quillory::testing;

using FullHistory = LayoutSessionFixture;

TEST_F(FullHistory, EveryCoverDragIsAStepOfItsOwn)
{
    openWith({coverSpread()});
    for (std::size_t i = 0; i < kHistoryLimit; ++i)
        addSpread();
    ASSERT_EQ(undoSteps(), kHistoryLimit);

    // On the cover a drag changes no spread, so both drags record the same list as their step.
    const auto dragOnce = [&] {
        session.spacingDragStart();
        session.spacingChange(SpacingPatch{14.0, std::nullopt});
        session.spacingDragEnd();
    };
    dragOnce();
    const SpreadList oldestAfterFirst = session.history().past.front();
    QSignalSpy historyChanged(&session, &DesignerSession::historyChanged);
    dragOnce();
    EXPECT_EQ(historyChanged.count(), 1);
    EXPECT_EQ(undoSteps(), kHistoryLimit);
    EXPECT_FALSE(session.history().past.front().isSameAs(oldestAfterFirst)) << "the oldest step made room";

    // Undoing both drags leaves the spreads as they were.
    const SpreadList present = session.spreads();
    session.undo();
    session.undo();
    EXPECT_EQ(session.spreads().items(), present.items());
}
