/*
 * Checks the windows and overlays around the designer: tips, quick look, error screen, notices and
 * the main window's saved geometry. The tests change the session or view state, or click widgets
 * found by object name, and then compare what is visible with the state behind it. Object names
 * and visible texts are therefore part of what is tested, and renaming a widget breaks a lookup
 * here. Results that arrive through the event loop are waited for with the QTRY macros or short
 * waits, so checks that follow such a wait depend on it.
 */
#include "ShellFixture.h"

#include "ui/NoticeStack.h"
#include "ui/designer/ErrorScreen.h"
#include "ui/designer/OpenProgressWindow.h"
#include "ui/designer/QuickLookOverlay.h"
#include "ui/designer/TipsWindow.h"
#include "ui/designer/ViewFailures.h"

#include <QBuffer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <stdexcept>

using namespace quillory;
using namespace quillory::testing;

namespace {

using ShellWindows = ShellFixture;

// Searches nested children too, and returns the text as it was set, markup included. That is why
// expected strings further down contain tags such as <b>.
QStringList labelTexts(const QWidget* widget)
{
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// Produces a real encoded JPEG, since the preview has to decode the bytes before it has a picture
// to show.
Bytes jpegBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return std::make_shared<const std::vector<std::uint8_t>>(out.begin(), out.end());
}

} // namespace

TEST_F(ShellWindows, TipsOpenByThemselvesOnlyTheFirstTimeAnAlbumIsOpen)
{
    TipsWindow* tips = window.tipsWindow();
    EXPECT_FALSE(tips->isVisible());
    openAlbum(/*tipsSeen=*/false);
    EXPECT_TRUE(viewState.isTipsOpen());
    EXPECT_TRUE(tips->isVisible());
    // Checked before "Got it" is clicked: the mark is stored when the tips open, not when they are
    // closed.
    EXPECT_EQ(preferences.value(prefkeys::kTipsSeen), QStringLiteral("1"));

    click(QStringLiteral("tipsGotIt"));
    EXPECT_FALSE(tips->isVisible());

    session.project().goHome();
    session.project().startProject(albumSettings("Second"));
    EXPECT_FALSE(tips->isVisible()) << "only the first album in a profile";

    // The header button opens them; the close button, a press beside the card and Escape close them.
    click(QStringLiteral("tipsButton"));
    EXPECT_TRUE(tips->isVisible());
    EXPECT_EQ(button("tipsClose")->toolTip(), QStringLiteral("Close"));
    click(QStringLiteral("tipsClose"));
    EXPECT_FALSE(tips->isVisible());
    click(QStringLiteral("tipsButton"));
    // Coordinates are relative to the tips window, and (5, 5) lies in its corner outside the card.
    QTest::mouseClick(tips, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(tips->isVisible());
    click(QStringLiteral("tipsButton"));
    // Here the coordinates are relative to the card. Qt passes a mouse event that a widget ignores
    // on to its parent, so this also covers a press that travels from the card to the window
    // around it.
    QTest::mouseClick(find<QWidget>(QStringLiteral("tipsCard")), Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_TRUE(tips->isVisible()) << "a press on the card keeps it open";
    // Sent to a button inside the card, because Escape has to work while a child has the focus.
    QTest::keyClick(button("tipsGotIt"), Qt::Key_Escape);
    EXPECT_FALSE(tips->isVisible());
}

TEST_F(ShellWindows, TipsListTheFourSectionsWithThisSystemsKeys)
{
    openAlbum();
    click(QStringLiteral("tipsButton"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("tipsTitle"))->text(), QStringLiteral("Tips & Shortcuts"));
    // Each entry has to equal the whole text of one label, so a line made of words and key caps
    // appears here in its separate pieces. Order and additional labels are not checked.
    const QList<std::pair<QString, QStringList>> sections = {
        {"tipsNavigate",
         {"Navigate", "Zoom spread", "Ctrl", "Scroll", "Pan left / right (when zoomed)", "Shift",
          ", drag the scrollbar, or middle-mouse drag", "Previous / next spread", "Alt", "←", "→"}},
        {"tipsSelect",
         {"Select", "Box-select photos", "Drag across the spread — works across the center crease", "Select all on spread", "A",
          "Deselect", "Esc", "Quick-look (full preview)", "Space"}},
        {"tipsDelete", {"Two ways to delete a photo", "Del", "key", "Hover <b>✕</b> button"}},
        {"tipsProject",
         {"Project", "Save", "S", "Undo / Redo", "Z", "Y", "Duplicate spread", "D", "Swap two photos",
          "Drag the grip handle of one frame onto another"}},
    };
    for (const auto& [name, texts] : sections) {
        QWidget* section = find<QWidget>(name);
        // Ends the test if the section is missing, because labelTexts() dereferences the pointer.
        ASSERT_NE(section, nullptr) << name.toStdString();
        const QStringList shown = labelTexts(section);
        for (const QString& text : texts)
            EXPECT_TRUE(shown.contains(text)) << name.toStdString() << ": " << text.toStdString();
    }
    const QStringList deleting = labelTexts(find<QWidget>(QStringLiteral("tipsDelete")));
    EXPECT_TRUE(deleting.contains(QStringLiteral(
        "Removes the selected photo but <b>keeps the layout</b> — the rest of the spread stays exactly where it is.")));
    EXPECT_TRUE(deleting.contains(
        QStringLiteral("Removes the photo and <b>reflows the spread</b> — the remaining photos rearrange to fill the gap.")));
    EXPECT_EQ(find<QWidget>(QStringLiteral("tipsNote"))->accessibleName(),
              QStringLiteral("Use the ✕ when you want a clean re-fit, and Del when you've already laid things out just right."));
    // Key caps are marked as such.
    int caps = 0;
    for (const QLabel* label : find<QWidget>(QStringLiteral("tipsCard"))->findChildren<QLabel*>())
        caps += label->property("keycap").toBool() ? 1 : 0;
    // A lower bound, so that adding a shortcut to the card does not break the test.
    EXPECT_GE(caps, 18);
}

TEST_F(ShellWindows, QuickLookShowsTheDisplayPictureAndItsName)
{
    openAlbum();
    auto p = std::make_shared<PoolPhoto>();
    p->id = "big";
    p->name = "Harbour at dusk.jpg";
    // 300 x 200 is small on purpose: the size check below shows that the picture is enlarged, and
    // its 3:2 shape gives the expected ratio of 1.5.
    p->thumbBlob = jpegBytes(300, 200);
    session.addPhotos({p});
    viewState.setQuickLookPhoto(p);
    QuickLookOverlay* look = window.quickLook();
    EXPECT_TRUE(look->isVisible());
    EXPECT_EQ(find<QLabel>(QStringLiteral("quickLookName"))->text(), QStringLiteral("Harbour at dusk.jpg"));
    EXPECT_EQ(button("quickLookClose")->toolTip(), QStringLiteral("Close (Esc / Space)"));
    QTRY_VERIFY(!look->picture().isNull());
    // As large as the window allows, keeping the photo's shape.
    const QRect shown = look->pictureRect();
    EXPECT_GT(shown.width(), 900);
    // Whole pixels make the ratio slightly inexact, for example 1000 / 667 = 1.499, hence the
    // tolerance.
    EXPECT_NEAR(double(shown.width()) / shown.height(), 1.5, 0.01);

    QTest::mouseClick(look, Qt::LeftButton, {}, shown.center());
    EXPECT_TRUE(look->isVisible()) << "a press on the picture keeps it open";
    // Same height as the centre but 4 pixels from the left edge, so the press lands beside the
    // picture. The view state is checked as well as the visibility, because closing has to clear
    // the photo there too.
    QTest::mouseClick(look, Qt::LeftButton, {}, QPoint(4, shown.center().y()));
    EXPECT_EQ(viewState.quickLookPhoto(), nullptr);
    EXPECT_FALSE(look->isVisible());

    // Sets the same photo again, which works as a new request because closing reset the state to
    // null.
    viewState.setQuickLookPhoto(p);
    click(QStringLiteral("quickLookClose"));
    EXPECT_FALSE(look->isVisible());
}

TEST_F(ShellWindows, AFailingScreenShowsTheErrorScreenInsteadOfEndingTheProcess)
{
    // Installed before the album is opened, since opening is what makes the window call the
    // factory. The exception must be caught by the window, or it would leave openAlbum() and fail
    // the test.
    window.setDesignerFactory([](ScreenServices&, QWidget*) -> QWidget* { throw std::runtime_error("spread 3 has no pages"); });
    openAlbum();
    ASSERT_EQ(window.currentScreen(), window.errorScreen());
    EXPECT_EQ(find<QLabel>(QStringLiteral("errorHeading"))->text(), QStringLiteral("Something went wrong"));
    EXPECT_TRUE(
        labelTexts(window.errorScreen())
            .contains(QStringLiteral(
                "The app hit an error while rendering. You can reload, or start fresh (this clears the auto-saved session "
                "that may be causing it — your saved .album files are not affected).")));
    const QString details = find<QPlainTextEdit>(QStringLiteral("errorDetails"))->toPlainText();
    // The details begin with the exception's message; the widget trace comes after it.
    EXPECT_TRUE(details.startsWith(QStringLiteral("spread 3 has no pages"))) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("MainWindow#mainWindow")));
    EXPECT_EQ(button("errorReload")->text(), QStringLiteral("Reload"));
    EXPECT_EQ(button("errorStartFresh")->text(), QStringLiteral("Start fresh (clear saved session)"));

    // "Start fresh" clears the fallback record, closes the album and builds the screens anew.
    window.setDesignerFactory(
        [](ScreenServices& services, QWidget* parent) -> QWidget* { return new DesignerScreen(services, parent); });
    // Installing a working factory does not by itself replace the screen; a button on the error
    // screen has to be pressed.
    EXPECT_EQ(window.currentScreen(), window.errorScreen()) << "the error stays until the user moves on";
    click(QStringLiteral("errorStartFresh"));
    QTRY_COMPARE(window.currentScreen(), window.welcomeScreen());
    // Comparing the whole list shows that the autosave record is the only one deleted.
    EXPECT_EQ(store.deleted, QStringList{QStringLiteral("__autosave__")});
    EXPECT_FALSE(session.hasAlbum());
    // Goes through the replaced factory, which shows that the window can still build a designer
    // after a failure.
    openAlbum();
    EXPECT_EQ(window.currentScreen(), window.designerScreen());
}

TEST_F(ShellWindows, AViewThatThrowsWhileHandlingAnEventIsCaught)
{
    openAlbum();
    // A view that fails when the spreads change, as a broken refresh would.
    auto* broken = new QPushButton(QStringLiteral("broken"));
    broken->setObjectName(QStringLiteral("brokenView"));
    // The button is also the connection's context object, so the connection ends with the button.
    QObject::connect(broken, &QPushButton::clicked, broken, [] { throw std::runtime_error("cannot draw spread"); });
    designer()->setWorkspace(broken);
    settle();

    // What the window application's event delivery does with every event.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), broken->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), broken->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // The order matters: the press arms the button, and the release then emits clicked(), which
    // throws. guard() has to catch the exception and turn it into the error screen, as the test
    // calls notify() directly.
    for (QMouseEvent* event : {&press, &release})
        ViewFailures::guard(broken, [&] { return qApp->notify(broken, event); });

    ASSERT_EQ(window.currentScreen(), window.errorScreen());
    const QString details = find<QPlainTextEdit>(QStringLiteral("errorDetails"))->toPlainText();
    EXPECT_TRUE(details.contains(QStringLiteral("cannot draw spread")));
    // The trace runs from the failing widget outwards to its parents, each written as class name,
    // "#" and object name.
    EXPECT_TRUE(details.contains(
        QStringLiteral("QPushButton#brokenView < QWidget#workspaceSlot < quillory::DesignerScreen#designerScreen")))
        << details.toStdString();

    click(QStringLiteral("errorReload"));
    EXPECT_EQ(window.currentScreen(), window.welcomeScreen());
    EXPECT_FALSE(session.hasAlbum());
    // This is what separates the two buttons: "Start fresh" deletes the autosave record, while
    // Reload only closes the album.
    EXPECT_TRUE(store.deleted.isEmpty()) << "Reload keeps the saved session";
}

// Notices sit in the workspace's lower corner: over no control of the strip, the pool or the
// properties.
TEST_F(ShellWindows, NoticesCoverNoControl)
{
    openAlbum();
    auto* strip = new QWidget;
    auto* addSpread = new QPushButton(QStringLiteral("Add Spread"), strip);
    addSpread->setObjectName(QStringLiteral("stripAddSpread"));
    // Wider than the test window, so the button fills the strip's whole width and a notice
    // reaching down into the strip would hit it wherever it sits horizontally.
    addSpread->setGeometry(0, 0, 2000, 40);
    strip->setMinimumHeight(120);
    designer()->setSpreadStrip(strip);
    // Two notices make the stack taller than one would, which is the harder case for staying
    // inside the workspace.
    session.noticeBoard().notify(QStringLiteral("Spread duplicated"), NoticeKind::Success);
    session.noticeBoard().notify(QStringLiteral("Project saved"), NoticeKind::Success);
    // Gives the layout and the notices time to take their places before the geometry is read.
    QTest::qWait(50);
    const QRect stack = window.noticeStack()->geometry();
    // Maps a nested widget's rectangle to window coordinates. geometry() of the stack is relative
    // to its own parent, so the comparison relies on that parent starting at the window's origin.
    const auto inWindow = [&](const QWidget* w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
    ASSERT_TRUE(window.noticeStack()->isVisible());
    const QWidget* workspace = window.findChild<QWidget*>(QStringLiteral("workspaceSlot"));
    EXPECT_TRUE(inWindow(workspace).contains(stack));
    EXPECT_FALSE(stack.intersects(inWindow(addSpread)));
}

// The window's place is kept for the next start; MOD+Q closes it.
TEST_F(ShellWindows, WindowPlaceIsKeptAndControlQCloses)
{
    window.resize(1100, 700);
    window.move(40, 30);
    // Lets the window system deliver the new size before the window is closed and its geometry
    // stored.
    QTest::qWait(20);
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 2000));
    ASSERT_TRUE(preferences.value(prefkeys::kWindowGeometry).has_value());

    // Shares the services, and with them the preferences, so it reads what the first window wrote,
    // as a later start would.
    MainWindow next(services);
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    // Only the size is compared; the position set by move() is not, since a window manager may
    // place windows as it likes.
    EXPECT_EQ(next.size(), QSize(1100, 700));
}
