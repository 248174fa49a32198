// Pictures of the cover's properties panel in both themes, for looking at by eye: written
// under /tmp/shots when QUILLORY_SHOTS is set, skipped otherwise.
#include "session/CoverEdits.h"
#include "session/SpreadBuilders.h"
#include "support/SessionFixture.h"
#include "cover/CoverTheme.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/designer/PropertiesDock.h"
#include "ui/properties/CoverPropertiesPanel.h"
#include "ui/properties/SpreadPropertiesPanel.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

using namespace quillory;
using namespace quillory::testing;

using CoverPanelScreenshots = SessionFixture;

// Loads an album of one cover and one empty spread, shows the cover panel inside the spread panel
// inside a dock, and photographs it in each theme. The cover is given a theme and two further
// edits through the session before the loop, so both passes show the same state. Each pass saves
// two pictures: the dock as it appears on screen, and the panel's full content drawn separately.
TEST_F(CoverPanelScreenshots, BothThemes)
{
    if (qEnvironmentVariableIsEmpty("QUILLORY_SHOTS"))
        GTEST_SKIP() << "set QUILLORY_SHOTS to write the pictures";
    theme::loadBundledFonts();
    QDir().mkpath(QStringLiteral("/tmp/shots"));
    Album album;
    album.settings = albumSettings();
    album.spreads = SpreadList({coverSpread(), spreadOf({}, {})});
    // The album is loaded before the panels are built, so they start out with a cover to show.
    session.project().loadAlbum(album, QStringLiteral("proj_cover_shots"));
    settle();

    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    PropertiesDock dock(services);
    auto* spreadPanel = new SpreadPropertiesPanel(services);
    auto* panel = new CoverPropertiesPanel(services);
    spreadPanel->setCoverPanel(panel);
    dock.setPanel(spreadPanel);
    dock.resize(PropertiesDock::kExpandedWidthPx, 1000);
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    CoverEdits(session).applyTheme(*findCoverTheme("Romance"));
    // These edits come after the theme, so that the picture shows them on top of whatever the
    // theme set.
    CoverEdits(session).patch([](CoverFields& cover) {
        cover.grain = 0.2;
        cover.spineMode = "color";
    });
    settle(50);

    for (const ThemeName theme : {ThemeName::Light, ThemeName::Dark}) {
        if (session.theme() != theme)
            session.toggleTheme();
        qApp->setStyleSheet(theme::styleSheet(theme));
        const QString name = theme == ThemeName::Light ? QStringLiteral("light") : QStringLiteral("dark");
        QTest::qWait(50);
        EXPECT_TRUE(dock.grab().save(QStringLiteral("/tmp/shots/coverpanel-%1-dock.png").arg(name)));
        // The whole panel, over the dock's background (the panel itself is transparent).
        QWidget* content = spreadPanel->widget();
        // Sized from the content and not from the dock, so parts that would need scrolling at a
        // dock height of 1000 are in the picture too.
        QPixmap whole(content->size());
        // A new pixmap has undefined contents, and the render below draws only the children
        // without the widget's own background, so the fill has to come first.
        whole.fill(dock.palette().color(QPalette::Window));
        content->render(&whole, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_TRUE(whole.save(QStringLiteral("/tmp/shots/coverpanel-%1.png").arg(name)));
    }
}
