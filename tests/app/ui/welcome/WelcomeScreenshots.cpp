// Pictures of the welcome screen in both themes for looking at, written only when
// QUILLORY_WELCOME_SHOTS names a folder.
#include "support/SessionFixture.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/welcome/WelcomeScreen.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Reads a picture scaled to fit 400 × 400 with its proportions kept, so 1920 × 1080 becomes 400 ×
// 225 and smaller pictures are enlarged. A file that can't be read has no valid size and gives a
// null image, which leaves the card without a photo.
QImage thumbnail(const QString& path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid())
        reader.setScaledSize(size.scaled(400, 400, Qt::KeepAspectRatio));
    return reader.read();
}

} // namespace

// Adds nothing to the fixture; it gives the pictures a suite name of their own to filter by.
class WelcomeScreenshots : public SessionFixture {};

TEST_F(WelcomeScreenshots, BothThemes)
{
    const QString folder = qEnvironmentVariable("QUILLORY_WELCOME_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUILLORY_WELCOME_SHOTS to a folder to write the pictures";
    QDir().mkpath(folder);
    theme::loadBundledFonts();

    const QString backgrounds = QStringLiteral("/usr/share/backgrounds/mate/nature/");
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 minute = 60'000;
    // Ages are in milliseconds before now, and sizes are in inches whatever the unit: 9.84252 is
    // 25 cm. The last entry has no photo, save time or size, to show a bare card.
    const struct {
        const char* name;
        const char* photo;
        qint64 ago;
        const char* size;
        const char* unit;
    } projects[] = {
        {"Dune Trek 2026", "Dune.jpg", 4 * minute, "12x8", "in"},
        {"Garden Wedding", "Garden.jpg", 3 * 60 * minute, "11.811024x7.874016", "cm"},
        {"Ladybird Macro Series", "LadyBird.jpg", 26 * 60 * minute, "10x10", "in"},
        {"Autumn Woods", "Wood.jpg", 6 * 24 * 60 * minute, "9x12", "in"},
        {"Storm Chasers", "Storm.jpg", 45 * 24 * 60 * minute, "14x11", "in"},
        {"Meadow Picnic", "GreenMeadow.jpg", 12 * 24 * 60 * minute, "9.84252x9.84252", "cm"},
        {"Untitled Album", nullptr, 0, nullptr, "in"},
    };
    for (const auto& p : projects) {
        RecentProject r;
        r.key = QStringLiteral("proj_%1").arg(QString::fromLatin1(p.name).toLower().remove(QLatin1Char(' ')));
        r.name = QString::fromLatin1(p.name);
        // An age of 0 has to stay 0, meaning not saved; now - 0 would read as saved just now.
        r.savedAt = p.ago ? now - p.ago : 0;
        if (p.size)
            r.size = QString::fromLatin1(p.size);
        r.unit = QString::fromLatin1(p.unit);
        if (p.photo)
            r.thumb = thumbnail(backgrounds + QLatin1String(p.photo));
        store.recent << r;
    }
    session.project().reloadRecentProjects();
    settle();

    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    WelcomeScreen screen(services);
    screen.resize(1400, 900);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));

    for (ThemeName theme : {ThemeName::Light, ThemeName::Dark}) {
        // The session can just flip its theme, so it is toggled when it differs from the wanted
        // one. The loop then works from either starting theme.
        if (session.theme() != theme)
            session.toggleTheme();
        // This test builds the screen without a MainWindow, so it sets the application's style
        // sheet itself.
        qApp->setStyleSheet(theme::styleSheet(theme));
        const QString suffix = theme == ThemeName::Dark ? QStringLiteral("dark") : QStringLiteral("light");
        screen.showTab(WelcomeScreen::Tab::Recent);
        settle(50);
        screen.grab().save(folder + QStringLiteral("/welcome-%1.png").arg(suffix));

        screen.showTab(WelcomeScreen::Tab::NewAlbum);
        auto* name = screen.findChild<QLineEdit*>(QStringLiteral("projectNameField"));
        name->setText(QStringLiteral("Summer in Lisbon"));
        settle(50);
        screen.grab().save(folder + QStringLiteral("/welcome-new-%1.png").arg(suffix));
        // The screen is reused for the second theme, so the form is emptied again.
        name->clear();
    }
    // The application object is shared with other tests in the same process, so the style sheet
    // must not stay behind.
    qApp->setStyleSheet(QString());
}
