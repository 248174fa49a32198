/*
 * Takes a session through the life of an album: starting, opening, saving, undoing, going home and
 * removing recent projects, with the theme preference at the end. The fixture's store and files
 * objects return the outcomes a test sets on them and record the calls they receive. Work that
 * finishes later needs a settle call before its notices, keys or recorded calls are read. Notices
 * pile up during a test, so checks either look at the last one, compare the whole list or compare
 * counts.
 */
#include "support/SessionFixture.h"

using namespace quillory;
using namespace quillory::testing;

using SessionOperations = SessionFixture;

TEST_F(SessionOperations, NewAlbumStartsWithOneBlankSpreadAndNoSteps)
{
    // Connected before the project starts, so the count covers the one change from no album to an
    // open one.
    QSignalSpy opened(&session, &DesignerSession::albumOpenChanged);
    session.project().startProject(albumSettings());
    EXPECT_TRUE(session.hasAlbum());
    EXPECT_EQ(opened.count(), 1);
    ASSERT_EQ(session.spreads().size(), 1u);
    // Frame positions are percentages of the page, so the first frame starts at the margin and not
    // at the page edge.
    EXPECT_DOUBLE_EQ(session.spreads()[0]->left[0]->x, 2.5);
    EXPECT_FALSE(session.history().canUndo());
    EXPECT_EQ(*session.project().currentProjectKey(), QStringLiteral("proj_test_1"));
}

TEST_F(SessionOperations, UndoRestoresSpreadsOnlyAndClampsTheActiveIndex)
{
    session.project().startProject(albumSettings());
    addSpread();
    addSpread();
    session.setActiveIndex(2);
    session.changeSettings([](AlbumSettings& s) { s.gap = 8; });
    // The settings change made no step of its own, so this takes back the second addSpread: three
    // spreads become two, and active index 2, now past the end, drops to 1.
    session.undo();
    EXPECT_EQ(session.spreads().size(), 2u);
    EXPECT_EQ(session.activeIndex(), 1);
    EXPECT_EQ(session.settings()->gap, 8) << "settings are not under undo";
    session.redo();
    EXPECT_EQ(session.spreads().size(), 3u);
    EXPECT_EQ(session.activeIndex(), 1) << "redo does not move the active spread";
    // An update that hands back the same list is no change, so the history still holds just the
    // two addSpread steps.
    session.changeSpreads(SpreadUpdate([](const SpreadList& present) { return present; }));
    EXPECT_EQ(session.history().past.size(), 2u);
}

TEST_F(SessionOperations, LoadingAnAlbumWithoutSpreadsGivesOneBlankSpread)
{
    session.project().startProject(albumSettings());
    // Gives the session two spreads and an undoable step, so the checks after loading show that
    // both were replaced and not merely absent.
    addSpread();
    Album album;
    album.settings = albumSettings("Opened");
    album.photos = PhotoList({photo("a")});
    session.project().loadAlbum(album, QStringLiteral("proj_x"));
    EXPECT_EQ(session.spreads().size(), 1u);
    EXPECT_FALSE(session.history().canUndo());
    EXPECT_EQ(*session.project().currentProjectKey(), QStringLiteral("proj_x"));
    // Loading does not count a photo as persisted, even when the album comes with a key. Saving to
    // the store does.
    EXPECT_TRUE(session.project().persistedPhotoIds().isEmpty());
    EXPECT_EQ(noticeTexts(), QStringList{"Project opened"});
    EXPECT_FALSE(session.project().openProgress().has_value());
}

TEST_F(SessionOperations, OpeningRelinksOriginalsWithProgress)
{
    Album album;
    album.settings = albumSettings();
    // Only "a" both needs its original and has a path to load it from, so the total is 1 and
    // progress runs from 0 of 1 to 1 of 1.
    album.photos = PhotoList({photo("a", true, "/photos/a.jpg"), photo("b", true), photo("c")});
    QList<QPair<int, int>> seen;
    // The signal carries no value. Progress is read back each time, and the last change, which
    // clears it, is skipped because there is nothing to record.
    QObject::connect(&session.project(), &ProjectLife::openProgressChanged, [&] {
        if (auto p = session.project().openProgress())
            seen.append({p->done, p->total});
    });
    session.project().loadAlbum(album, std::nullopt);
    settle(20);
    EXPECT_EQ(files.relinkCalls, 1);
    EXPECT_EQ(seen.first(), qMakePair(0, 1));
    EXPECT_EQ(seen.last(), qMakePair(1, 1));
    EXPECT_FALSE(session.project().openProgress().has_value());
    // "b" has no path and still needs its original.
    ASSERT_EQ(session.photosAwaitingOriginals().size(), 1);
    EXPECT_EQ(session.photosAwaitingOriginals()[0]->id, "b");
    EXPECT_EQ(noticeTexts(), QStringList{"Project opened (relink originals for full quality)"});
    EXPECT_EQ(*session.project().currentProjectKey(), QStringLiteral("proj_test_1")) << "albums from files get a new key";
}

TEST_F(SessionOperations, OpenProgressTexts)
{
    // A total of zero means the project is still being read: the percentage is then a fixed 12
    // instead of a division by zero. With a total, 3 of 12 gives 25.
    const OpenProgress reading{0, 0};
    EXPECT_EQ(reading.label(), QStringLiteral("Reading project…"));
    EXPECT_EQ(reading.percent(), 12);
    EXPECT_EQ(reading.count(), QStringLiteral("Please wait…"));
    const OpenProgress loading{3, 12};
    EXPECT_EQ(loading.title(), QStringLiteral("Opening album…"));
    EXPECT_EQ(loading.label(), QStringLiteral("Loading photos at full quality"));
    EXPECT_EQ(loading.percent(), 25);
    EXPECT_EQ(loading.count(), QStringLiteral("3 / 12 photos"));
}

TEST_F(SessionOperations, OpenRecentFailuresShowOneNotice)
{
    session.project().openRecent(QStringLiteral("proj_missing"));
    settle(20);
    EXPECT_EQ(noticeTexts(), QStringList{"Could not open project"});
    EXPECT_FALSE(session.project().openProgress().has_value());
    EXPECT_FALSE(session.hasAlbum());

    // A read that fails and a record that does not exist end in the same notice. The whole list is
    // compared so that a second notice for one failure would show.
    store.failRead = true;
    session.project().openRecent(QStringLiteral("proj_broken"));
    settle(20);
    EXPECT_EQ(noticeTexts(), (QStringList{"Could not open project", "Could not open project"}));

    store.failRead = false;
    store.project = StoredProject{Album{albumSettings("Stored"), {}, {}}, 5};
    session.project().openRecent(QStringLiteral("proj_stored"));
    settle(20);
    EXPECT_EQ(*session.project().currentProjectKey(), QStringLiteral("proj_stored"));
}

TEST_F(SessionOperations, SavingToAFileRenamesTheAlbumToTheChosenName)
{
    session.project().startProject(albumSettings("Holiday"));
    // The first value says whether the user cancelled, the second is the chosen file name. The
    // spaces around it are trimmed before it becomes the album name.
    files.saveOutcome = {false, QStringLiteral(" Holiday 2024 ")};
    session.project().saveToFile(true);
    settle(20);
    EXPECT_EQ(session.settings()->name, "Holiday 2024");
    // The save was offered the old name, since the album is renamed only after the outcome is
    // known.
    EXPECT_EQ(files.saveCalls.back(), std::make_pair(true, QStringLiteral("Holiday")));
    EXPECT_EQ(noticeTexts().last(), QStringLiteral("Project saved (light)"));

    files.saveOutcome = {false, QStringLiteral("Holiday 2024")};
    session.project().saveToFile(false);
    settle(20);
    EXPECT_EQ(noticeTexts().last(), QStringLiteral("Project saved with photos"));

    const int before = session.noticeBoard().notices().size();
    files.saveOutcome = {true, {}};
    session.project().saveToFile(false);
    settle(20);
    EXPECT_EQ(session.noticeBoard().notices().size(), before) << "a cancelled save says nothing";

    // The error text is appended to the notice, and a failed save leaves the album name as it was.
    files.saveError = QStringLiteral("No space left on device (os error 28)");
    session.project().saveToFile(false);
    settle(20);
    EXPECT_EQ(noticeTexts().last(), QStringLiteral("Could not save file: No space left on device (os error 28)"));
    EXPECT_EQ(session.settings()->name, "Holiday 2024");
}

TEST_F(SessionOperations, SaveFileBaseNameFallsBackToTheSize)
{
    session.project().startProject(albumSettings(""));
    files.saveOutcome = {true, {}};
    session.project().saveToFile(true);
    // Read without settling, because the call to the files object is made before saveToFile
    // returns. With no name to offer, the size 12x8 supplies one.
    EXPECT_EQ(files.saveCalls.back().second, QStringLiteral("album_12x8"));
}

TEST_F(SessionOperations, SaveToStoreAndOpenFileNotices)
{
    session.project().saveToStore();
    EXPECT_TRUE(store.saves.empty()) << "nothing to save without an album";

    session.project().startProject(albumSettings());
    session.addPhotos({photo("a")});
    session.project().saveToStore();
    settle(20);
    EXPECT_EQ(store.saves.back().photoIds, QStringList{"a"});
    EXPECT_EQ(noticeTexts().last(), QStringLiteral("Project saved"));
    // Ids are marked as persisted after a successful save, and an explicit save also leaves no
    // autosave waiting.
    EXPECT_TRUE(session.project().persistedPhotoIds().contains("a"));
    EXPECT_FALSE(session.project().hasPendingAutosave());

    store.failSaves = true;
    session.project().saveToStore();
    settle(20);
    EXPECT_EQ(noticeTexts().last(), QStringLiteral("Save failed"));

    files.failOpen = true;
    session.project().openFile();
    settle(20);
    EXPECT_EQ(noticeTexts().last(), QStringLiteral("Invalid project file"));
    EXPECT_EQ(session.settings()->name, "Holiday") << "the open album stays as it was";

    files.failOpen = false;
    const int before = session.noticeBoard().notices().size();
    session.project().openFile(); // cancelled
    settle(20);
    EXPECT_EQ(session.noticeBoard().notices().size(), before);
}

TEST_F(SessionOperations, GoingHomeClearsTheAlbumAndReloadsRecents)
{
    session.project().startProject(albumSettings());
    session.addPhotos({photo("a")});
    // Taken as a baseline because the session may have listed the recent projects before this
    // point. Going home clears the album and asks for the new listing before it returns, so
    // nothing has to settle.
    const int listings = store.listings;
    session.project().goHome();
    EXPECT_FALSE(session.hasAlbum());
    EXPECT_TRUE(session.spreads().empty());
    EXPECT_TRUE(session.photos().empty());
    EXPECT_FALSE(session.project().currentProjectKey().has_value());
    EXPECT_EQ(store.listings, listings + 1);
}

TEST_F(SessionOperations, DeletingARecentProjectAsksFirst)
{
    auto answer = session.project().deleteRecent(QStringLiteral("proj_1"), QStringLiteral("Holiday"));
    ASSERT_TRUE(session.noticeBoard().confirmRequest().has_value());
    const ConfirmRequest request = *session.noticeBoard().confirmRequest();
    EXPECT_EQ(request.options.title, QStringLiteral("Delete project"));
    EXPECT_EQ(request.message, QStringLiteral("Remove \"Holiday\" from recent projects?\nThis deletes its saved copy."));
    EXPECT_EQ(request.options.confirmLabel, QStringLiteral("Delete"));
    EXPECT_TRUE(request.options.danger);
    session.noticeBoard().answerConfirm(false);
    settle(20);
    EXPECT_TRUE(store.deleted.isEmpty());

    // Counted after the declined request, so the extra listing belongs to the confirmed deletion
    // alone.
    const int listings = store.listings;
    // An empty name is replaced by "this project" in the question, so the message never shows an
    // empty pair of quotes.
    session.project().deleteRecent(QStringLiteral("proj_2"), QString());
    EXPECT_TRUE(session.noticeBoard().confirmRequest()->message.startsWith("Remove \"this project\""));
    session.noticeBoard().answerConfirm(true);
    settle(20);
    EXPECT_EQ(store.deleted, QStringList{"proj_2"});
    EXPECT_EQ(store.listings, listings + 1);
}

TEST_F(SessionOperations, ThemePreference)
{
    EXPECT_EQ(session.theme(), ThemeName::Light);
    session.toggleTheme();
    EXPECT_EQ(preferences.value("qly_designer_theme"), QStringLiteral("dark"));
    // A stored value that names no known theme falls back to light. A second session is built on
    // the same preferences because the value has to be read afresh.
    preferences.setValue("qly_designer_theme", "sepia");
    DesignerSession another(store, files, preferences);
    EXPECT_EQ(another.theme(), ThemeName::Light);
}
