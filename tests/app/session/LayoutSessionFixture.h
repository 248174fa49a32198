#pragma once
// A session with an album open on given spreads, for the layout and page operations.

#include "session/SpreadBuilders.h"
#include "support/SessionFixture.h"

namespace quillory::testing {

class LayoutSessionFixture : public SessionFixture {
protected:
    // Opens an album of size 12x8 with margin 10 and gap 5 holding `spreads`; no undo steps.
    void openWith(std::vector<SpreadRef> spreads)
    {
        Album album;
        album.settings = albumSettings();
        album.spreads = SpreadList(std::move(spreads));
        // Each album is a project of its own: none takes the spread another was left on.
        session.project().loadAlbum(album, QStringLiteral("proj_layout_%1").arg(++opened_));
    }
    int opened_ = 0;

    SpreadRef current() const { return session.activeSpread(); }
    std::size_t undoSteps() const { return session.history().past.size(); }

    template <class T>
    static void waitFor(const QFuture<T>& future)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20000));
    }
};

} // namespace quillory::testing
