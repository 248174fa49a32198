// Pictures of the designer window for looking at by eye, written to the folder named by
// QUILLORY_SHOTS (skipped without it): the strip with an item's buttons under the pointer, the
// pool with its selection bar, and the notice with "Undo" after a spread was deleted.
#include "support/SessionFixture.h"

#include "session/SpreadBuilders.h"
#include "ui/window/MainWindow.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/strip/SpreadListModel.h"
#include "ui/strip/SpreadStrip.h"
#include "ui/strip/SpreadStripView.h"
#include "ui/strip/StripMetrics.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QImageReader>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Loads a picture file as a pool photo, or gives null when the file cannot be opened. The index
// makes the id unique within one run.
PhotoRef photoFromFile(const QString& path, int index)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray bytes = file.readAll();
    // Reads the dimensions through the image reader rather than from a decoded QImage; the size is
    // invalid when the format is not recognised.
    const QSize size = QImageReader(path).size();
    auto photo = std::make_shared<PoolPhoto>();
    photo->id = std::string("photo").append(std::to_string(index));
    photo->name = QFileInfo(path).fileName().toStdString();
    // The cast keeps the fraction: 1920 × 1080 gives about 1.78, where whole numbers would give 1.
    // An unreadable size falls back to 1.5.
    photo->aspectRatio = size.isValid() ? double(size.width()) / size.height() : 1.5;
    photo->url.bytes = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    // The file doubles as its own thumbnail, and both fields share one block of bytes.
    photo->thumbBlob = photo->url.bytes;
    return photo;
}

} // namespace

class StripShots : public SessionFixture {
protected:
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
};

TEST_F(StripShots, ButtonsUnderThePointerAndTheUndoNoticeInBothThemes)
{
    const QString folder = qEnvironmentVariable("QUILLORY_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUILLORY_SHOTS to a folder to write the pictures";
    QStringList paths;
    QDirIterator it(QStringLiteral("/usr/share/backgrounds"), {QStringLiteral("*.jpg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    // A directory iterator promises no order; sorting picks the same six photos from the same
    // folder contents.
    paths.sort();
    // The spreads below use photos 0 to 5, so fewer files would index past the end.
    ASSERT_GE(paths.size(), 6);
    QDir().mkpath(folder);
    theme::loadBundledFonts();

    std::vector<PhotoRef> photos;
    for (int i = 0; i < 6; ++i)
        photos.push_back(photoFromFile(paths[i], i));
    Album album;
    album.settings = albumSettings("Summer at the lake");
    album.photos = PhotoList(photos);
    // Four spreads without a cover, so row and index agree: s2 at 1 is the one hovered, and s3 at
    // 2 is the one deleted, with photos so that a notice appears. s4 has frames without photos.
    album.spreads = SpreadList({
        spreadOf({frameAt("l-1", 5, 5, 90, 90, photos[0])},
                 {frameAt("r-1", 5, 5, 42, 90, photos[1]), frameAt("r-2", 53, 5, 42, 90, photos[2])}, "s1"),
        spreadOf({frameAt("l-2", 0, 0, 100, 100, photos[3])}, {frameAt("r-3", 0, 0, 100, 100, photos[4])}, "s2"),
        spreadOf({frameAt("l-3", 5, 5, 90, 42, photos[5]), frameAt("l-4", 5, 53, 90, 42, photos[2])}, {}, "s3"),
        spreadOf({frameAt("l-5", 0, 0, 100, 100)}, {frameAt("r-5", 0, 0, 100, 100)}, "s4"),
    });
    session.project().loadAlbum(album, QStringLiteral("proj_shots"));

    MainWindow window{services};
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* strip = window.findChild<SpreadStrip*>();
    ASSERT_NE(strip, nullptr);
    // Works out the rectangle on each call, since strip height and level change between shots, and
    // sends the move through the window so that the widget under the point receives it.
    const auto pointerOver = [&](int row, QPoint offset) {
        const QRect item = strip->view()->itemRect(strip->model()->index(row));
        QTest::mouseMove(window.windowHandle(), strip->view()->viewport()->mapTo(&window, item.center() + offset));
    };

    // Both passes start from the same state, because the end of the loop body restores sizes, the
    // deleted spread and the empty selection.
    for (const ThemeName theme : {ThemeName::Light, ThemeName::Dark}) {
        if (session.theme() != theme)
            session.toggleTheme();
        const QString name = theme == ThemeName::Light ? QStringLiteral("light") : QStringLiteral("dark");
        session.setPoolSelection({photos[1], photos[4]});
        pointerOver(1, QPoint(-20, 0));
        // Runs the event loop so that decoded photos, drawn pictures and the hover buttons can
        // arrive; grab() paints only what is there at that moment. Later waits are shorter because
        // the photos have been loaded once.
        QTest::qWait(1500);
        EXPECT_TRUE(window.grab().save(QStringLiteral("%1/designer-hover-%2.png").arg(folder, name)));
        EXPECT_TRUE(strip->grab().save(QStringLiteral("%1/strip-hover-%2.png").arg(folder, name)));

        // The lowest strip: pictures 30 and 46 pixels high.
        strip->setStripHeight(strip::kMinHeight);
        // The height in the file name keeps the two shots apart, as in strip-hover-h30-light.png
        // and strip-hover-h46-light.png.
        for (const int level : {1, 4}) {
            strip->setSizeLevel(level);
            pointerOver(1, QPoint(-10, 0));
            QTest::qWait(300);
            EXPECT_TRUE(strip->grab().save(
                QStringLiteral("%1/strip-hover-h%2-%3.png").arg(folder).arg(strip->pictureHeight()).arg(name)));
        }
        strip->setStripHeight(strip::kDefaultHeight);
        strip->setSizeLevel(strip::kDefaultLevel);

        // A spread with photos deleted: the notice offers "Undo".
        session.spreadListEdits().deleteSpread(2);
        pointerOver(1, QPoint(-20, 0));
        QTest::qWait(300);
        EXPECT_TRUE(window.grab().save(QStringLiteral("%1/designer-undo-notice-%2.png").arg(folder, name)));
        // Takes the last notice as the one the deletion just posted. Undoing it brings s3 back to
        // index 2, where the dark pass deletes it again.
        session.noticeBoard().runNoticeAction(session.noticeBoard().notices().back().id);
        session.setPoolSelection({});
        QTest::qWait(300);
        EXPECT_TRUE(window.grab().save(QStringLiteral("%1/designer-no-selection-%2.png").arg(folder, name)));
    }
}
