/*
 * Checks what applying and clearing a cover theme does to an open album, and what each kind of
 * undo brings back. The fixture starts a project and puts a cover before its spreads, so index 0
 * is the cover and index 1 a page. Spread changes go through the session's history, while the page
 * background and vibe name in the settings lie outside it, so the tests compare both after a call.
 * The last test makes the same calls with no project started.
 */
#include "support/SessionFixture.h"

#include "cover/CoverTheme.h"
#include "cover/NewCover.h"
#include "document/BlankSpread.h"
#include "session/CoverEdits.h"

using namespace quillory;
using namespace quillory::testing;

class CoverThemeSession : public SessionFixture {
protected:
    CoverEdits edits{session};
    void SetUp() override
    {
        // The project must be started first, because the next line dereferences its settings to
        // build the cover.
        session.project().startProject(albumSettings());
        auto cover = std::make_shared<const Spread>(makeCover(*session.settings()));
        auto items = session.spreads().toVector();
        items.insert(items.begin(), cover);
        session.changeSpreads(SpreadList(std::move(items)));
    }
    const CoverFields& cover() const { return session.spreads()[0]->cover; }
    const Spread& page() const { return *session.spreads()[1]; }
};

TEST_F(CoverThemeSession, ApplyingIsOneUndoStepAndTheSettingsStay)
{
    const SpreadList before = session.spreads();
    // SetUp may have left steps of its own, so the test compares against this count instead of a
    // fixed number.
    const std::size_t steps = session.history().past.size();
    QSignalSpy settingsSpy(&session, &DesignerSession::settingsChanged);

    edits.applyTheme(*findCoverTheme("Romance"));
    EXPECT_EQ(session.history().past.size(), steps + 1);
    EXPECT_EQ(cover().vibe, 8);
    EXPECT_EQ(cover().backColor, "#b98979");
    EXPECT_EQ(page().bgLeft, "#f7e9e3");
    EXPECT_EQ(session.settings()->spreadBg, "#f7e9e3");
    EXPECT_EQ(session.settings()->activeVibeName(), "Romance");
    EXPECT_EQ(settingsSpy.count(), 1);
    EXPECT_TRUE(session.project().hasPendingAutosave());

    session.undo();
    EXPECT_TRUE(session.spreads().isSameAs(before)) << "one undo restores the spreads";
    EXPECT_EQ(session.settings()->spreadBg, "#f7e9e3") << "settings are not under undo";
    EXPECT_EQ(session.settings()->activeVibeName(), "Romance");
}

// The notice says how many spreads' backgrounds changed; its "Undo" takes back the spreads
// and the album's vibe together.
TEST_F(CoverThemeSession, TheNoticeCountsTheSpreadsAndUndoesTheVibe)
{
    addSpread();
    const SpreadList before = session.spreads();
    const auto spreadBg = session.settings()->spreadBg;
    edits.applyTheme(*findCoverTheme("Romance"));
    ASSERT_FALSE(session.noticeBoard().notices().isEmpty());
    const Notice notice = session.noticeBoard().notices().last();
    EXPECT_EQ(notice.message, QStringLiteral("Vibe applied: 2 spreads' backgrounds changed"));
    ASSERT_TRUE(notice.action);
    EXPECT_EQ(notice.action.label, QStringLiteral("Undo"));
    // Unlike session.undo() in the test above, this action also puts the settings back.
    session.noticeBoard().runNoticeAction(notice.id);
    EXPECT_TRUE(session.spreads().isSameAs(before));
    EXPECT_EQ(session.settings()->spreadBg, spreadBg);
    EXPECT_FALSE(session.settings()->activeVibeName().has_value());
}

TEST_F(CoverThemeSession, ClearingAfterATheme)
{
    edits.applyTheme(*findCoverTheme("Editorial"));
    const SpreadList themed = session.spreads();
    const std::size_t steps = session.history().past.size();

    // Clearing is a history step of its own; it whitens the page backgrounds and drops the vibe
    // name, but the cover keeps its preset number.
    edits.clearTheme();
    EXPECT_EQ(session.history().past.size(), steps + 1);
    EXPECT_EQ(cover().vibe, 5) << "the Tenor preset stays";
    EXPECT_EQ(cover().backMode, "photo");
    EXPECT_EQ(cover().spineColor, "#1a1a1e");
    EXPECT_EQ(page().bgRight, "#ffffff");
    EXPECT_EQ(session.settings()->spreadBg, "#ffffff");
    EXPECT_FALSE(session.settings()->activeVibeName());

    session.undo();
    EXPECT_TRUE(session.spreads().isSameAs(themed));
    // The history gives back the themed spreads only, so the vibe name that clearing removed from
    // the settings stays empty.
    EXPECT_FALSE(session.settings()->activeVibeName());

    // A spread added afterwards takes the album's page background.
    edits.applyTheme(*findCoverTheme("Fine Art"));
    EXPECT_EQ(makeSpread(&*session.settings()).bgLeft, "#eef1ee");
}

TEST(CoverThemeSessionClosed, WithoutAnAlbumNothingHappens)
{
    QTemporaryDir profile;
    Preferences preferences{profile.filePath(QStringLiteral("settings.ini"))};
    FakeStore store;
    FakeFiles files;
    // The store, files and preferences are declared before the session, so they are destroyed
    // after it.
    DesignerSession session{store, files, preferences};
    CoverEdits edits{session};
    edits.applyTheme(coverThemes()[0]);
    edits.clearTheme();
    EXPECT_FALSE(session.hasAlbum());
    EXPECT_TRUE(session.spreads().empty());
    // A call without an album must not leave an empty step behind either.
    EXPECT_FALSE(session.history().canUndo());
}
