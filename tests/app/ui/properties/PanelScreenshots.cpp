// Pictures of the properties panel and the colour dialog in both themes with real
// photographs, for looking at by eye: written under /tmp/shots when QUILLORY_SHOTS is set,
// skipped otherwise.
#include "session/SpreadBuilders.h"
#include "support/SessionFixture.h"
#include "ui/window/MainWindow.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/colour/ColourButton.h"
#include "ui/colour/ColourDialog.h"
#include "ui/common/PhotoImages.h"
#include "ui/designer/PropertiesDock.h"
#include "ui/properties/PageBackgroundsSection.h"
#include "ui/properties/SpreadPropertiesPanel.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>

using namespace quillory;
using namespace quillory::testing;

using PanelScreenshots = SessionFixture;

// Builds a small pool straight from image files, without the importer, places three of the photos
// on a spread, and shows the spread panel in a dock. In each theme it then moves the session
// through its states, grabbing the plain panel, the layout picker in two styles and the colour
// dialog. Picker and style live in the session and outlast a pass, so each pass closes or resets
// what the one before left behind.
TEST_F(PanelScreenshots, BothThemesWithPhotographs)
{
    if (qEnvironmentVariableIsEmpty("QUILLORY_SHOTS"))
        GTEST_SKIP() << "set QUILLORY_SHOTS to write the pictures";
    QStringList files;
    QDirIterator it(QStringLiteral("/usr/share/backgrounds"), {QStringLiteral("*.jpg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    // Five photographs are plenty and keep the full-size decoding below short; three are required
    // because the spread uses photos[0] to photos[2].
    while (it.hasNext() && files.size() < 5)
        files << it.next();
    ASSERT_GE(files.size(), 3);
    theme::loadBundledFonts();
    QDir().mkpath(QStringLiteral("/tmp/shots"));

    std::vector<PhotoRef> photos;
    for (const QString& file : files) {
        QImageReader reader(file);
        // Applies the orientation stored in the file, so a portrait taken with a turned camera
        // gets the width and height it is seen with, and the ratio below is right.
        reader.setAutoTransform(true);
        const QImage full = reader.read();
        auto photo = std::make_shared<PoolPhoto>();
        photo->id = QFileInfo(file).baseName().toStdString();
        photo->name = QFileInfo(file).fileName().toStdString();
        // One side is converted first because dividing two ints would cut 1.5 down to 1.
        photo->aspectRatio = double(full.width()) / full.height();
        // Fits the picture inside 400 by 400 without distorting it: 3000 by 1500 becomes 400 by
        // 200.
        photo->thumbUrl.bytes = pngBytes(full.scaled(400, 400, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        photos.push_back(photo);
    }
    Album album;
    album.settings = albumSettings();
    album.photos = PhotoList(photos);
    album.spreads = SpreadList({spreadOf({frameAt("l-1", 0, 0, 100, 100, photos[0])},
                                         {frameAt("r-1", 0, 0, 50, 100, photos[1]), frameAt("r-2", 50, 0, 50, 100, photos[2])})});
    session.project().loadAlbum(album, QStringLiteral("proj_shots"));
    settle();

    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    PropertiesDock dock(services);
    auto* panel = new SpreadPropertiesPanel(services);
    dock.setPanel(panel);
    dock.resize(PropertiesDock::kExpandedWidthPx, 1500);
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    // Gives the right page a colour of its own while the left keeps its default, so the pictures
    // show the backgrounds section in both states.
    session.frameEdits().setPageBackground(PageSide::Right, QStringLiteral("#f5f1ea"));

    for (const ThemeName theme : {ThemeName::Light, ThemeName::Dark}) {
        if (session.theme() != theme)
            session.toggleTheme();
        qApp->setStyleSheet(theme::styleSheet(theme));
        const QString name = theme == ThemeName::Light ? QStringLiteral("light") : QStringLiteral("dark");

        // The pass before leaves the picker open, and the first picture is of the panel without
        // it.
        session.layout().closeLayoutPicker();
        QTest::qWait(50);
        EXPECT_TRUE(dock.grab().save(QStringLiteral("/tmp/shots/panel-%1.png").arg(name)));

        session.layout().openLayoutPicker(photos);
        // Thumbnails decode in the background; grabbing before the count reaches zero could catch
        // empty previews.
        EXPECT_TRUE(QTest::qWaitFor([&] { return images.pendingDecodes() == 0; }, 20000));
        QTest::qWait(100);
        EXPECT_TRUE(dock.grab().save(QStringLiteral("/tmp/shots/panel-%1-picker.png").arg(name)));
        session.layout().setLayoutPickerStyle(LayoutStyle::Editorial);
        EXPECT_TRUE(QTest::qWaitFor([&] { return images.pendingDecodes() == 0; }, 20000));
        QTest::qWait(100);
        EXPECT_TRUE(dock.grab().save(QStringLiteral("/tmp/shots/panel-%1-editorial.png").arg(name)));
        // Put back so that the next theme's first picker picture isn't taken in the Editorial
        // style.
        session.layout().setLayoutPickerStyle(LayoutStyle::Edge);

        ColourButton* custom = panel->pageBackgrounds()->customColour(PageSide::Left);
        // Answers at once with a fixed colour, so using the picker here would not read the real
        // screen.
        custom->setSampleFunction([] { return QtFuture::makeReadyFuture(QStringLiteral("#000000")); });
        // The message is set by hand to get the error line into the picture; no screen reading has
        // failed.
        custom->dialog().setErrorText(QStringLiteral("Could not read the screen"));
        custom->dialog().setColour(QStringLiteral("#3a7bd5"));
        custom->dialog().present(custom);
        QTest::qWait(50);
        EXPECT_TRUE(custom->dialog().grab().save(QStringLiteral("/tmp/shots/panel-%1-colour.png").arg(name)));
        // Closed before the next pass, which changes the theme and presents the same dialog again.
        custom->dialog().close();
    }
}

// Shows the whole main window around the panel. The project is started after the window is
// visible, so the window itself has to react to a new project, and the pause gives it time to do
// so before the single picture is taken.
TEST_F(PanelScreenshots, InTheWindow)
{
    if (qEnvironmentVariableIsEmpty("QUILLORY_SHOTS"))
        GTEST_SKIP() << "set QUILLORY_SHOTS to write the pictures";
    theme::loadBundledFonts();
    QDir().mkpath(QStringLiteral("/tmp/shots"));
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    MainWindow window(services);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    session.project().startProject(albumSettings());
    QTest::qWait(100);
    EXPECT_TRUE(window.grab().save(QStringLiteral("/tmp/shots/panel-window.png")));
}
