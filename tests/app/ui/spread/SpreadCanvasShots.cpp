// Pictures of the workspace for looking at, not a check: a laid-out spread of real photographs
// and a cover, in both themes, written to /tmp/shots. Run with --gtest_also_run_disabled_tests.
#include "cover/NewCover.h"
#include "session/SpreadBuilders.h"
#include "support/SessionFixture.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/spread/SpreadCanvas.h"
#include "ui/workspace/SpreadWorkspace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Builds a pool photo from a file on disk, or returns null when the file cannot be opened; the
// test stops on a null before using any of them.
PhotoRef photoFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    // The reader supplies just the picture's size, which most formats give from the header without
    // decoding the pixels. An unknown size falls back to a ratio of 1, which also avoids dividing
    // by an invalid height.
    QImageReader reader(path);
    const QSize size = reader.size();
    auto photo = std::make_shared<PoolPhoto>();
    photo->id = QFileInfo(path).baseName().toStdString();
    photo->name = QFileInfo(path).fileName().toStdString();
    photo->size = double(bytes.size());
    photo->aspectRatio = size.isValid() ? double(size.width()) / size.height() : 1;
    photo->url.bytes = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    return photo;
}

class SpreadCanvasShots : public SessionFixture {
protected:
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};

    // Saves one picture for each theme, light first and then dark, such as canvas-spread-light.png
    // and canvas-spread-dark.png. The session is left in the dark theme, so a following call
    // begins by toggling back.
    void shoot(SpreadWorkspace& workspace, const QString& name)
    {
        for (const ThemeName theme : {ThemeName::Light, ThemeName::Dark}) {
            if (session.theme() != theme)
                session.toggleTheme();
            qApp->setStyleSheet(theme::styleSheet(theme));
            // Grabbing inside the condition is deliberate: painting is what asks for the pictures,
            // so without it nothing might be pending yet and the wait would end too soon. A cover
            // must also have been drawn. After 20 seconds a failure is recorded and the picture is
            // saved anyway.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    workspace.canvas()->grab();
                    return images.pendingDecodes() == 0 && workspace.canvas()->picturesPending() == 0
                           && (!session.activeSpread()->isCover() || workspace.canvas()->isCoverShown());
                },
                20000));
            QDir().mkpath(QStringLiteral("/tmp/shots"));
            const QString suffix = theme == ThemeName::Dark ? QStringLiteral("dark") : QStringLiteral("light");
            workspace.grab().save(QStringLiteral("/tmp/shots/canvas-%1-%2.png").arg(name, suffix));
        }
    }
};

// The DISABLED_ prefix keeps this out of normal runs. It needs the six photographs in the folder
// below and fails at once if one cannot be read.
TEST_F(SpreadCanvasShots, DISABLED_SpreadAndCover)
{
    const QString nature = QStringLiteral("/usr/share/backgrounds/mate/nature/");
    std::vector<PhotoRef> photos;
    for (const char* name : {"Dune.jpg", "LadyBird.jpg", "Storm.jpg", "YellowFlower.jpg", "Wood.jpg", "TwoWings.jpg"})
        photos.push_back(photoFromFile(nature + QLatin1String(name)));
    for (const PhotoRef& p : photos)
        ASSERT_NE(p, nullptr);

    AlbumSettings settings = albumSettings("Provence");
    settings.margin = 10;
    settings.gap = 5;
    settings.cornerRadius = 4;
    // Margins 2.5 % across and 3.75 % down, full gaps of 1.25 % and 1.875 %.
    auto laidOut = std::make_shared<Spread>();
    // The percentages follow from a page of 400 × 266.7 units: 10 / 400 is 2.5 % and 10 / 266.7 is
    // 3.75 %. Across the lower right row, 2.5 + 46.9 ends at 49.4, the next frame starts at 50.6
    // and ends at 97.5, which leaves the same margin on the far side.
    laidOut->id = "s1";
    laidOut->left = {frameAt("l-1", 2.5, 3.75, 95, 92.5, photos[0])};
    // Copied into a slot of its own so that scale and crop can be changed before it joins the
    // page.
    auto turned = std::make_shared<Slot>(*frameAt("r-3", 50.6, 50.9, 46.9, 45.35, photos[3]));
    turned->scale = 1.4;
    turned->crop = {10, 0};
    laidOut->right = {frameAt("r-1", 2.5, 3.75, 95, 45.3, photos[2]), frameAt("r-2", 2.5, 50.9, 46.9, 45.35, photos[1]), turned};
    auto blank = std::make_shared<Spread>();
    blank->id = "s2";
    blank->bgLeft = blank->bgRight = "#f5efe3";
    // Frames with a null photo show the empty-frame look, here on a tinted page.
    blank->left = {frameAt("l-1", 2.5, 3.75, 95, 92.5, nullptr)};
    blank->right = {frameAt("r-1", 2.5, 3.75, 46.9, 92.5, photos[4]), frameAt("r-2", 50.6, 3.75, 46.9, 92.5, nullptr)};
    auto cover = std::make_shared<Spread>(makeCover(settings));
    cover->cover.frontImage = photos[5];
    cover->cover.backImage = photos[1];
    cover->cover.eventName = "Summer 2026";

    Album album;
    album.settings = settings;
    // This order sets the indexes used below: cover 0, laid-out spread 1, spread with empty frames
    // 2.
    album.spreads = SpreadList({cover, laidOut, blank});
    album.photos = PhotoList(photos);
    const QFuture<void> loading = session.project().loadAlbum(album, QStringLiteral("proj_shots"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loading.isFinished(); }, 10000));

    theme::loadBundledFonts();
    SpreadWorkspace workspace(services);
    workspace.resize(1200, 720);
    workspace.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&workspace));

    session.setActiveIndex(1);
    shoot(workspace, QStringLiteral("spread"));
    session.setActiveIndex(2);
    // Names are switched on for this picture and stay on for the cover after it.
    workspace.canvas()->setShowNames(true);
    shoot(workspace, QStringLiteral("blank"));
    session.setActiveIndex(0);
    shoot(workspace, QStringLiteral("cover"));
}

} // namespace
