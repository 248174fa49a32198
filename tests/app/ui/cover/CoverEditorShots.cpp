// Pictures of the cover editor in both themes with photographs, for looking at by eye
// (/tmp/shots/cover-*.png). Skipped when no photographs are installed.
#include "cover/CoverTheme.h"
#include "cover/NewCover.h"
#include "output/OutputFixtures.h"
#include "session/CoverEdits.h"
#include "support/SessionFixture.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/cover/CoverEditor.h"
#include "ui/spread/SpreadCanvas.h"
#include "ui/workspace/SpreadWorkspace.h"

#include <QDir>
#include <QDirIterator>
#include <QImageReader>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Saves pictures of a cover carrying two photographs, a drawn logo and text, once per combination
// of vibe and theme, and then one of the cleared cover. The fixture's view state, services and
// workspace share one session, so the test edits that session and grabs the workspace once the
// canvas reports the cover shown. Nothing compares the images: the checks cover loading, window
// exposure and readiness, and the result is eight files plus the empty one.
class CoverEditorShots : public SessionFixture {
protected:
    PhotoImages images;
    DesignerViewState viewState{session};
    // Built from the members above it, so it has to stay declared after them.
    ScreenServices services{session, preferences, images, viewState};
};

PhotoRef photograph(const std::string& id, const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The size is set before reading, so the picture is scaled while it is decoded. It fits a 1400
    // square, making 2800 x 2100 into 1400 x 1050, and smaller pictures are enlarged to it. A
    // square box suits photos that the auto transform turns on their side too.
    reader.setScaledSize(reader.size().scaled(1400, 1400, Qt::KeepAspectRatio));
    return picturedPhoto(id, reader.read());
}

TEST_F(CoverEditorShots, BothThemes)
{
    if (qEnvironmentVariableIsEmpty("QUILLORY_SHOTS"))
        GTEST_SKIP() << "pictures for people to look at: set QUILLORY_SHOTS";
    QStringList found;
    QDirIterator walk(QStringLiteral("/usr/share/backgrounds"), {QStringLiteral("*.jpg")}, QDir::Files,
                      QDirIterator::Subdirectories);
    // Stops at the second match. The iterator promises no order, so the photographs can differ
    // between machines.
    while (walk.hasNext() && found.size() < 2)
        found << walk.next();
    if (found.size() < 2)
        GTEST_SKIP() << "no photographs installed";
    const PhotoRef back = photograph("back", found[0]);
    const PhotoRef front = photograph("front", found[1]);
    const PhotoRef logo = picturedPhoto("logo", halvesPicture(200, 200, QColor(240, 240, 240), QColor(200, 160, 90)));
    auto cover = std::make_shared<Spread>(makeCover(squareAlbum("Harbour Lights")));
    cover->cover.backImage = back;
    cover->cover.frontImage = front;
    cover->cover.logo = logo;
    cover->cover.logoScale = 0.5;
    cover->cover.grain = 0.3;
    cover->cover.eventName = "Lisbon";
    cover->cover.date = "June 2026";
    Album album;
    album.settings = squareAlbum("Harbour Lights");
    album.spreads = SpreadList({SpreadRef(cover), std::make_shared<Spread>()});
    album.photos = PhotoList({back, front, logo});
    const QFuture<void> loading = session.project().loadAlbum(album, QStringLiteral("proj_cover_shots"));
    // The album loads asynchronously, so the cover at index 0 is made active only once the load
    // has finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loading.isFinished(); }, 10000));
    session.setActiveIndex(0);
    SpreadWorkspace workspace(services);
    workspace.resize(1400, 760);
    workspace.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&workspace));
    QDir().mkpath(QStringLiteral("/tmp/shots"));
    // Without a vibe, then with three of them, in both themes.
    for (int vibe = -1; vibe < 3; ++vibe) {
        // Round -1 keeps the look makeCover() gave. Rounds 0 to 2 index coverThemes(), which must
        // therefore hold at least three entries.
        if (vibe >= 0)
            CoverEdits(session).applyTheme(coverThemes()[std::size_t(vibe)]);
        for (const ThemeName theme : {ThemeName::Light, ThemeName::Dark}) {
            // The session only offers a toggle, so it is flipped just when it differs. Each new
            // vibe starts with Light after the previous round ended in Dark.
            if (session.theme() != theme)
                session.toggleTheme();
            qApp->setStyleSheet(theme::styleSheet(theme));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    // Each poll grabs the workspace to force a paint, since an unpainted canvas
                    // might not get as far as showing the cover. A timeout is recorded but does
                    // not stop the remaining pictures.
                    workspace.grab();
                    return workspace.canvas()->isCoverShown();
                },
                20000));
            const QString suffix = theme == ThemeName::Dark ? QStringLiteral("dark") : QStringLiteral("light");
            // Without a vibe the name is empty, giving cover-dark.png. A vibe called "Two Words"
            // would give cover-TwoWords-dark.png.
            const QString name = vibe < 0 ? QString()
                                          : QStringLiteral("-")
                                                + QString::fromUtf8(coverThemes()[std::size_t(vibe)].name.data(),
                                                                    qsizetype(coverThemes()[std::size_t(vibe)].name.size()))
                                                      .remove(QLatin1Char(' '));
            workspace.grab().save(QStringLiteral("/tmp/shots/cover%1-%2.png").arg(name, suffix));
        }
    }
    // The empty cover.
    CoverEdits edits(session);
    // The last round left the dark theme and the third vibe in place, which is why the file below
    // is named dark.
    edits.clearPhoto(CoverSide::Back);
    edits.clearPhoto(CoverSide::Front);
    edits.clearLogo();
    QTest::qWait(50);
    workspace.grab().save(QStringLiteral("/tmp/shots/cover-empty-dark.png"));
}

} // namespace
