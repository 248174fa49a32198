#include "session/PhotoPipelineFixture.h"
#include "support/SessionFixture.h"

#include <QElapsedTimer>

using namespace quillory;
using namespace quillory::testing;

using Autosave = SessionFixture;

TEST_F(Autosave, WaitsForChangesToStopThenWritesOnce)
{
    session.project().startProject(albumSettings());
    // 900 ms is longer than the 800 ms delay, so a write set off by startProject would have shown
    // up by now.
    settle(900);
    EXPECT_TRUE(store.saves.empty()) << "creating an album is not autosaved";

    // Started before the first change, so the measured time is never shorter than the wait the
    // autosave has seen, and a doubtful run skips the strict checks.
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    addSpread();
    settle(500);
    // A loaded machine can stretch the wait past the deadline; the check only means something
    // when it did not.
    const bool inTime = sinceFirst.elapsed() < ProjectLife::kAutosaveDelayMs - 100;
    addSpread(); // restarts the wait
    // Now about 1000 ms after the first change but only 500 ms after the second. A write here
    // would mean the delay still ran from the first.
    settle(500);
    if (inTime) {
        EXPECT_TRUE(store.saves.empty()) << "a change within 800 ms restarts the wait";
    }
    // Polls for the content and not just for a write, since on a slow machine the first change may
    // have been written alone. The album starts with one spread, so two additions make three.
    QTRY_VERIFY_WITH_TIMEOUT(!store.saves.empty() && store.saves.back().album.spreads.size() == 3u, 2000);
    if (inTime) {
        EXPECT_EQ(store.saves.size(), 1u);
    }
    EXPECT_EQ(store.saves.back().key, *session.project().currentProjectKey());
    // The store lists a write when it receives it, which can be before the session learns that it
    // succeeded, so this needs its own wait.
    QTRY_VERIFY(session.project().lastSaved().has_value());
    const std::size_t written = store.saves.size();
    settle(900);
    EXPECT_EQ(store.saves.size(), written) << "nothing changed, nothing more is written";
}

TEST_F(Autosave, WritesPhotoBytesOncePerSession)
{
    session.project().startProject(albumSettings());
    session.addPhotos({photo("a"), photo("b")});
    QTRY_COMPARE_WITH_TIMEOUT(store.saves.size(), 1u, 2000);
    EXPECT_EQ(store.saves[0].photoIds, (QStringList{"a", "b"}));
    // The next write leaves out only photos recorded as persisted, so c must not be added until a
    // and b are recorded.
    QTRY_COMPARE(session.project().persistedPhotoIds().size(), 2);

    session.addPhotos({photo("c")});
    QTRY_COMPARE_WITH_TIMEOUT(store.saves.size(), 2u, 2000);
    EXPECT_EQ(store.saves[1].photoIds, QStringList{"c"});
}

TEST_F(Autosave, WaitsForImportsAndSettingsChangesCount)
{
    session.project().startProject(albumSettings());
    session.setImporting(true);
    session.addPhotos({photo("a")});
    settle(1000);
    EXPECT_TRUE(store.saves.empty());
    // No further change follows: ending the import is enough to let the change held back until now
    // be written.
    session.setImporting(false);
    QTRY_COMPARE_WITH_TIMEOUT(store.saves.size(), 1u, 2000);

    session.changeSettings([](AlbumSettings& s) { s.margin = 20; });
    QTRY_COMPARE_WITH_TIMEOUT(store.saves.size(), 2u, 2000);
    EXPECT_EQ(store.saves[1].album.settings.margin, 20);
}

TEST_F(Autosave, FailureIsLoggedWithoutNoticeAndRetriedOnNextChange)
{
    LogCapture log;
    store.failSaves = true;
    session.project().startProject(albumSettings());
    addSpread();
    QTRY_VERIFY_WITH_TIMEOUT(log.contains(QStringLiteral("Autosave failed")), 2000);
    EXPECT_TRUE(session.noticeBoard().notices().isEmpty());
    EXPECT_FALSE(session.project().lastSaved().has_value());
    EXPECT_TRUE(session.project().persistedPhotoIds().isEmpty());

    store.failSaves = false;
    addSpread();
    // Two entries, because the store lists the failed attempt as well. The second comes from the
    // new spread, not from a retry on its own.
    QTRY_COMPARE_WITH_TIMEOUT(store.saves.size(), 2u, 2000);
    QTRY_VERIFY(session.project().lastSaved().has_value());
}

TEST_F(Autosave, PendingChangeIsWrittenBeforeTheAlbumCloses)
{
    session.project().startProject(albumSettings("First"));
    const QString firstKey = *session.project().currentProjectKey();
    addSpread();
    session.project().goHome();
    // Checked without running the event loop first, so goHome itself must hand over the change
    // instead of leaving it to the timer.
    ASSERT_EQ(store.saves.size(), 1u);
    EXPECT_EQ(store.saves[0].key, firstKey);
    EXPECT_EQ(store.saves[0].album.spreads.size(), 2u);
    EXPECT_EQ(store.saves[0].album.settings.name, "First");
    // Outlasts the delay, so a timer left running by the first change would show up as a second
    // entry.
    settle(1000);
    EXPECT_EQ(store.saves.size(), 1u) << "closing is not autosaved";

    // Replacing an album by another writes the pending change too.
    session.project().startProject(albumSettings("Second"));
    addSpread();
    Album opened;
    opened.settings = albumSettings("Third");
    session.project().loadAlbum(opened, QStringLiteral("proj_third"));
    // The entries are First and Second. Loading Third adds none, as opening an album is not a
    // change.
    ASSERT_EQ(store.saves.size(), 2u);
    EXPECT_EQ(store.saves[1].album.settings.name, "Second");

    // And before the process quits.
    addSpread();
    // waitForFinished blocks this thread without running its event loop, so the flush has to
    // complete without help from queued events.
    session.project().flushAutosave().waitForFinished();
    ASSERT_EQ(store.saves.size(), 3u);
    EXPECT_EQ(store.saves[2].key, QStringLiteral("proj_third"));
}

TEST_F(Autosave, LateWriteForAReplacedAlbumLeavesLastSavedAlone)
{
    // Held writes are listed in store.saves but stay unfinished until releaseHeld, which lets
    // First finish after Second has replaced it.
    store.holdSaves = true;
    session.project().startProject(albumSettings("First"));
    addSpread();
    QTRY_COMPARE_WITH_TIMEOUT(store.saves.size(), 1u, 2000);
    session.project().startProject(albumSettings("Second"));
    store.releaseHeld();
    settle(50);
    EXPECT_FALSE(session.project().lastSaved().has_value());
    EXPECT_TRUE(session.project().persistedPhotoIds().isEmpty());
}

TEST_F(Autosave, AskForDisplayImagesOfPlacedPhotosAfterChangesSettle)
{
    QList<PhotoRef> requested;
    int requests = 0;
    QObject::connect(&session, &DesignerSession::displayImagesWanted, [&](const QList<PhotoRef>& photos) {
        requested = photos;
        ++requests;
    });
    session.project().startProject(albumSettings());
    const PhotoRef a = photo("a");
    const PhotoRef onCover = photo("cover");
    session.changeSpreads(SpreadUpdate([&](const SpreadList& present) {
        // The spread and its slot are copied before they are changed, because the session's lists
        // share them by pointer.
        auto spread = std::make_shared<Spread>(*present[0]);
        auto frame = std::make_shared<Slot>(*spread->left[0]);
        frame->image = a;
        spread->left = {frame};
        // The same frame on both sides places photo a twice, so a request that did not remove
        // duplicates would list it twice.
        spread->right = {frame};
        auto cover = std::make_shared<Spread>();
        cover->isCoverKey = true;
        cover->cover.frontImage = onCover;
        return SpreadList({cover, spread});
    }));
    QElapsedTimer sinceChange;
    sinceChange.start();
    settle(200);
    if (sinceChange.elapsed() < DesignerSession::kDisplayRequestDelayMs - 50) {
        EXPECT_EQ(requests, 0);
    }
    QTRY_COMPARE_WITH_TIMEOUT(requests, 1, 1000);
    ASSERT_EQ(requested.size(), 1); // once per photo, cover photos left out
    EXPECT_EQ(requested[0], a);
}

// Opened again from the store: the header's "Saved" time is the stored one, and the spread
// that was active when the project closed is active again.
TEST_F(Autosave, ReopeningShowsTheLastSaveAndTheSpreadLeftActive)
{
    session.project().startProject(albumSettings("Trip"));
    for (const char* id : {"s2", "s3"})
        session.changeSpreads(SpreadUpdate([id](const SpreadList& present) {
            auto items = present.toVector();
            auto spread = std::make_shared<Spread>();
            spread->id = id;
            items.push_back(spread);
            return SpreadList(std::move(items));
        }));
    session.setActiveIndex(2);
    const QString key = *session.project().currentProjectKey();
    const std::string activeId = session.activeSpread()->id;
    session.project().goHome();
    ASSERT_EQ(store.saves.size(), 1u);

    StoredProject stored;
    stored.album = store.saves[0].album;
    // A fixed time well apart from the moment of the save, so lastSaved can only match if it was
    // read from the stored project.
    stored.savedAt = 1766000000000;
    store.project = stored;
    session.project().openRecent(key);
    settle();
    ASSERT_TRUE(session.hasAlbum());
    EXPECT_EQ(session.project().lastSaved(), std::optional<qint64>(1766000000000));
    EXPECT_EQ(session.activeIndex(), 2);
    EXPECT_EQ(session.activeSpread()->id, activeId);

    // Another project does not take this one's spread.
    Album other;
    other.settings = albumSettings("Other");
    session.project().loadAlbum(other, QStringLiteral("proj_other"));
    EXPECT_EQ(session.activeIndex(), 0);
    EXPECT_FALSE(session.project().lastSaved().has_value());
}
