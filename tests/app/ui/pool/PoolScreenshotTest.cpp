// Pictures of the pool panel in both themes with real photographs, for looking at by eye:
// written under /tmp/shots when QUILLORY_SHOTS is set, skipped otherwise.
#include "ui/pool/PoolPanelFixture.h"

#include "ui/Theme.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>

using namespace quillory;
using namespace quillory::testing;

using PoolScreenshots = PoolPanelFixture;

// Fills the session through the real import button, then walks both themes and grabs the panel at
// several widths, with and without a selection. The fixture's session holds the photos, selection
// and theme, and the panel is expected to follow it, so each picture comes from changing the
// session or the width, waiting a little, then grabbing. Each pass restores the width of 280 and
// the two selected photos it disturbed. The empty pool comes last because it discards the photos
// the other pictures need.
TEST_F(PoolScreenshots, BothThemesWithPhotographs)
{
    if (qEnvironmentVariableIsEmpty("QUILLORY_SHOTS"))
        GTEST_SKIP() << "set QUILLORY_SHOTS to write the pictures";
    QStringList photographs;
    QDirIterator it(QStringLiteral("/usr/share/backgrounds"), {QStringLiteral("*.jpg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        photographs << it.next();
    ASSERT_FALSE(photographs.isEmpty());
    theme::loadBundledFonts();
    QDir().mkpath(QStringLiteral("/tmp/shots"));

    showPanel(860);
    dialogs.answer(photographs);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("poolImport")), Qt::LeftButton);
    waitForImports();
    // Four is the least that works: the spread uses pool[0] and pool[2], the selection pool[1] and
    // pool[3].
    ASSERT_GE(session.photos().size(), 4u);
    const PhotoList& pool = session.photos();
    session.changeSpreads(
        SpreadList({spreadOf({frameAt("l-1", 0, 0, 100, 100, pool[0])},
                             {frameAt("r-1", 0, 0, 50, 100, pool[0]), frameAt("r-2", 50, 0, 50, 100, pool[2])})}));
    session.setPoolSelection({pool[1], pool[3]});
    // A damaged photo, used and one selected.
    session.markPhotoDamaged(pool[0]->id);
    session.markPhotoDamaged(pool[1]->id);

    for (const ThemeName theme : {ThemeName::Light, ThemeName::Dark}) {
        // The session can only toggle, so the check makes the loop work from either starting
        // theme.
        if (session.theme() != theme)
            session.toggleTheme();
        qApp->setStyleSheet(theme::styleSheet(theme));
        // Painting at once lets the visible cells ask for their images before the count of pending
        // decodes is read; a count of zero would otherwise prove little.
        view().viewport()->repaint();
        EXPECT_TRUE(QTest::qWaitFor([&] { return images.pendingDecodes() == 0; }, 20000));
        // Resting the pointer on the third cell puts its hover look in the picture.
        QTest::mouseMove(view().viewport(), view().visualRect(panel->model().index(2)).center());
        QTest::qWait(100);
        const QString name = theme == ThemeName::Light ? QStringLiteral("light") : QStringLiteral("dark");
        EXPECT_TRUE(panel->grab().save(QStringLiteral("/tmp/shots/pool-%1.png").arg(name)));
        // Without a selection its bar's place holds a hint.
        session.setPoolSelection({});
        QTest::qWait(50);
        EXPECT_TRUE(panel->grab().save(QStringLiteral("/tmp/shots/pool-%1-no-selection.png").arg(name)));
        panel->setPanelWidth(200);
        QTest::qWait(50);
        EXPECT_TRUE(panel->grab().save(QStringLiteral("/tmp/shots/pool-%1-no-selection-narrowest.png").arg(name)));
        panel->setPanelWidth(280);
        session.setPoolSelection({pool[1], pool[3]});
        // The narrow panel, and the empty pool.
        panel->setPanelWidth(220);
        QTest::qWait(50);
        EXPECT_TRUE(panel->grab().save(QStringLiteral("/tmp/shots/pool-%1-narrow.png").arg(name)));
        panel->setPanelWidth(360);
        QTest::qWait(50);
        EXPECT_TRUE(panel->grab().save(QStringLiteral("/tmp/shots/pool-%1-wide.png").arg(name)));
        panel->setPanelWidth(280);
    }
    // The last pass left the dark theme and a width of 280, which is what this picture shows.
    session.setPhotos(PhotoList());
    session.setPoolSelection({});
    QTest::qWait(20);
    EXPECT_TRUE(panel->grab().save(QStringLiteral("/tmp/shots/pool-dark-empty.png")));
}
