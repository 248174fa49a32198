// The banner of photos waiting for their originals and the photo menu's file actions, with the
// host's bus behind them.

#include "session/PhotoServices.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoImages.h"
#include "ui/designer/OriginalsBanner.h"
#include "ui/spread/FrameContextMenu.h"

#include "session/PhotoPipelineFixture.h"
#include "session/SpreadBuilders.h"

#include <QLabel>
#include <QPushButton>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Extends the pipeline fixture with the services that the banner and the photo menu take,
// including the bus and the photo services that their file actions run through.
class OriginalsUiTest : public PhotoPipelineFixture {
protected:
    PhotoServices photoServices{session, bus};
    // Members are built in declaration order. This one takes the loader from photoServices, and
    // the bundle below refers to everything above it, so the order must stay.
    PhotoImages images{&photoServices.displayLoader()};
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState, &bus, &photoServices};

    void SetUp() override { session.project().startProject(albumSettings()); }

    // Makes a pool photo whose path leads to no file and whose needsFull flag marks the original
    // as absent. The name is the id plus ".jpg", which relinking can match.
    static PhotoRef missing(const std::string& id)
    {
        auto p = std::make_shared<PoolPhoto>();
        p->id = id;
        p->name = id + ".jpg";
        p->path = "/gone/" + id + ".jpg";
        p->needsFull = true;
        return p;
    }
};

TEST(OriginalsBannerTexts, CountsAreWordedForOneAndMany)
{
    // Number changes both halves, "file is" with "it is" and "files are" with "they are", since
    // the two texts read as one sentence across the dash.
    EXPECT_EQ(OriginalsBanner::headline(1), "1 original file is unavailable —");
    EXPECT_EQ(OriginalsBanner::detail(1), "using saved previews until it is located.");
    EXPECT_EQ(OriginalsBanner::headline(3), "3 original files are unavailable —");
    EXPECT_EQ(OriginalsBanner::detail(3), "using saved previews until they are located.");
}

TEST_F(OriginalsUiTest, BannerLocatesOriginalsOrGoesAwayLater)
{
    QWidget screen;
    // The screen owns the banner as its parent, so it is not deleted here.
    auto& banner = *new OriginalsBanner(services, &screen);
    // A child counts as visible only when its parents are shown. With the screen up, the false
    // below is the banner's own state.
    screen.show();
    EXPECT_FALSE(banner.isVisible());

    const PhotoRef a = missing("a");
    const PhotoRef b = missing("b");
    session.setPhotos(PhotoList({a, b}));
    session.setPhotosAwaitingOriginals({a, b});
    ASSERT_TRUE(banner.isVisible());
    EXPECT_EQ(banner.findChild<QLabel*>("originalsBannerText")->text(), "2 original files are unavailable —");

    // One file found: the banner counts the one still missing.
    dialogs.answer({writeJpeg("found/A.JPG")});
    auto* locate = banner.findChild<QPushButton*>("locateOriginalsButton");
    ASSERT_NE(locate, nullptr);
    EXPECT_EQ(locate->accessibleName(), "Locate originals…");
    QTest::mouseClick(locate, Qt::LeftButton);
    // Relinking finishes later, so the test waits for the count. Banner and notice are read
    // straight after, so they must be up to date by then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.photosAwaitingOriginals().size() == 1; }, 10000));
    EXPECT_EQ(banner.findChild<QLabel*>("originalsBannerText")->text(), "1 original file is unavailable —");
    EXPECT_EQ(noticeTexts().back(), "Relinked 1 file, 1 still missing");
    // The button must be usable again, as one photo is still to be found.
    EXPECT_TRUE(locate->isEnabled());

    QTest::mouseClick(banner.findChild<QPushButton*>("originalsLaterButton"), Qt::LeftButton);
    EXPECT_FALSE(banner.isVisible());
    // Index 1 is photo b, the one not found; dismissing the banner hides the reminder without
    // clearing the flag.
    EXPECT_TRUE(session.photos()[1]->needsFull) << "the photo stays marked";
}

TEST_F(OriginalsUiTest, PhotoMenuRunsTheFileActionsOnTheOriginal)
{
    const QString path = writeJpeg("on-disk.jpg", 60, 40);
    const PhotoRef onDisk = await(photoServices.pipeline().importFile(PhotoFile{nullptr, "on-disk.jpg", {}, path, 0}));
    session.setPhotos(PhotoList({onDisk}));
    // Puts the photo into the frame that the key below names: left page, index 0.
    session.changeSpreads(SpreadList({spreadOf({frameAt("f", 10, 10, 80, 80, onDisk)}, {})}));

    const auto menuFor = [&](const PhotoRef& photo) {
        return new FrameContextMenu(services, FrameKey{PageSide::Left, 0}, photo);
    };
    // Actions are found by title, which is also their object name. EXPECT is used so that the menu
    // is deleted even after a failure. It goes right after the trigger, so work still running must
    // not depend on it.
    const auto trigger = [&](const PhotoRef& photo, const QString& title) {
        FrameContextMenu* menu = menuFor(photo);
        QAction* action = menu->findChild<QAction*>(title);
        EXPECT_TRUE(action && action->isEnabled()) << title.toStdString();
        if (action)
            action->trigger();
        delete menu;
    };

    // Without a path only the flips and "Replace Image…" work.
    FrameContextMenu* inMemory = menuFor(photo("inMemory"));
    QStringList enabled;
    for (QAction* action : inMemory->actions())
        if (!action->isSeparator() && action->isEnabled())
            enabled << action->text();
    EXPECT_EQ(enabled, (QStringList{"Flip Horizontal", "Flip Vertical", "Replace Image…"}));
    delete inMemory;

    trigger(onDisk, "Show in Explorer");
    // An ASSERT, because the next line reads the first call and would run past the end of an empty
    // list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return desktop.calls.size() == 1; }, 5000));
    EXPECT_EQ(desktop.calls[0], "show " + path);

    // The host's own failure texts are shown.
    trigger(onDisk, "Edit in Adobe Photoshop");
    EXPECT_TRUE(QTest::qWaitFor([&] { return noticeTexts().contains("Adobe Photoshop was not found on this PC"); }, 5000));
    // Set before the trigger; this text must reach the notice as it stands.
    desktop.failWith = "No file manager found";
    trigger(onDisk, "Show in Explorer");
    EXPECT_TRUE(QTest::qWaitFor([&] { return noticeTexts().contains("No file manager found"); }, 5000));

    trigger(onDisk, "Reload from Original");
    EXPECT_TRUE(QTest::qWaitFor([&] { return noticeTexts().contains("Reloaded from original"); }, 10000));
    EXPECT_EQ(session.photos()[0]->id, onDisk->id);
    // References compare by address, so a reload has to put a new photo object into the pool while
    // keeping the id.
    EXPECT_NE(session.photos()[0], onDisk);
}

TEST_F(OriginalsUiTest, PhotoMenuStaysInsideTheWindow)
{
    FrameContextMenu menu(services, FrameKey{PageSide::Left, 0}, photo("p"));
    const QRect window(100, 100, 800, 600);
    // The window's last pixel is (899, 699), so this point is 4 px from both edges. A menu opened
    // there unmoved would run over, so it has to shift left and up.
    menu.openAt(QPoint(895, 695), window);
    const QRect shown = menu.geometry();
    EXPECT_LE(shown.right(), window.right() - PhotoMenu::kWindowInset);
    EXPECT_LE(shown.bottom(), window.bottom() - PhotoMenu::kWindowInset);
    menu.close();
}

} // namespace
