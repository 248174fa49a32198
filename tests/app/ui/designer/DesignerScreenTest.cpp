/*
 * Drives the designer screen inside a shown window and checks what a user would see and trigger
 * there. The tests built on the shell fixture open an album, look widgets up by object name and
 * click them. They then read the outcome from the widgets, the session, the view state and the
 * fixture's fake store and file objects. The designer appears only once an album is open, so
 * openAlbum() has to come before any lookup of its controls. The time wording is tested apart from
 * this, without a window.
 */
#include "ShellFixture.h"

#include "ui/designer/DesignerHeader.h"
#include "ui/designer/PropertiesDock.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QMenu>
#include <QSignalSpy>

using namespace quillory;
using namespace quillory::testing;

namespace {

using DesignerShell = ShellFixture;

// Keeps menu order and skips separators, so a comparison pins wording and sequence but not the
// grouping.
QStringList actionTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

} // namespace

TEST_F(DesignerShell, ScreensFollowTheAlbum)
{
    EXPECT_EQ(window.currentScreen(), window.welcomeScreen());
    EXPECT_EQ(window.designerScreen(), nullptr);
    openAlbum();
    ASSERT_NE(designer(), nullptr);
    EXPECT_EQ(window.currentScreen(), designer());

    // Header on top; pool, workspace and dock side by side; the strip along the bottom.
    auto* header = find<QWidget>(QStringLiteral("designerHeader"));
    auto* pool = find<QWidget>(QStringLiteral("poolSlot"));
    auto* workspace = find<QWidget>(QStringLiteral("workspaceSlot"));
    auto* dock = find<QWidget>(QStringLiteral("propertiesDock"));
    auto* strip = find<QWidget>(QStringLiteral("stripSlot"));
    // The position checks below dereference all five, so the test stops at the first one missing.
    for (QWidget* part : {header, pool, workspace, dock, strip})
        ASSERT_NE(part, nullptr);
    // Fixed sizes give the side and bottom slots a definite extent to measure. The labels have no
    // parent here; plugging them in reparents them, which is checked for the pool below.
    auto* poolStandIn = new QLabel(QStringLiteral("pool"));
    poolStandIn->setFixedWidth(280);
    auto* stripStandIn = new QLabel(QStringLiteral("strip"));
    stripStandIn->setFixedHeight(160);
    designer()->setPoolPanel(poolStandIn);
    designer()->setWorkspace(new QLabel(QStringLiteral("workspace")));
    designer()->setSpreadStrip(stripStandIn);
    // Layouts are applied through the event loop, so it must run before positions are read.
    QTest::qWait(10);
    // x() and y() count from each widget's own parent, so corners are mapped into window
    // coordinates before they are compared.
    const auto at = [&](QWidget* w) { return w->mapTo(&window, QPoint(0, 0)); };
    EXPECT_EQ(at(header).y(), 0);
    EXPECT_EQ(at(pool).x(), 0);
    EXPECT_LT(at(pool).x(), at(workspace).x());
    EXPECT_LT(at(workspace).x(), at(dock).x());
    EXPECT_EQ(at(dock).x() + dock->width(), window.width());
    // The subtraction gives the workspace's last pixel row, so a strip directly below passes: at y
    // 50 with height 400 the last row is 449, and a strip at 450 is greater.
    EXPECT_GT(at(strip).y(), at(workspace).y() + workspace->height() - 1);
    EXPECT_EQ(at(strip).y() + strip->height(), window.height());
    EXPECT_EQ(poolStandIn->parentWidget(), pool);

    // A plugged view is replaced, not stacked.
    QPointer<QWidget> first = designer()->workspace();
    designer()->setWorkspace(new QLabel(QStringLiteral("second")));
    // A QPointer turns null when its widget is destroyed. The test runs no event loop in between,
    // so the old view has to be deleted within setWorkspace(), not queued with deleteLater().
    EXPECT_TRUE(first.isNull());

    click(QStringLiteral("homeButton"));
    EXPECT_FALSE(session.hasAlbum());
    EXPECT_EQ(window.currentScreen(), window.welcomeScreen());
    // The clicked button belongs to the designer, which may therefore be destroyed only after the
    // click has returned; hence the polling.
    QTRY_COMPARE(window.designerScreen(), nullptr);
}

TEST_F(DesignerShell, HeaderShowsTheAlbumAndButtonsInOrder)
{
    openAlbum();
    EXPECT_EQ(find<QLabel>(QStringLiteral("albumName"))->text(), QStringLiteral("Holiday"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("albumBullet"))->text(), QStringLiteral("•"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("albumSize"))->text(), QStringLiteral("12 × 8 in"));
    EXPECT_FALSE(find<QLabel>(QStringLiteral("savedNote"))->isVisible()) << "nothing saved yet";

    session.changeSettings([](AlbumSettings& s) { s.unit = "cm"; });
    // The same size converted at 2.54 cm per inch: 12 becomes 30.48 and 8 becomes 20.32. The label
    // must follow the setting without the album being reopened.
    EXPECT_EQ(find<QLabel>(QStringLiteral("albumSize"))->text(), QStringLiteral("30.48 × 20.32 cm"));

    store.nextSavedAt = QDateTime(QDate(2026, 3, 1), QTime(9, 5)).toMSecsSinceEpoch();
    session.project().saveToStore();
    settle();
    auto* saved = find<QLabel>(QStringLiteral("savedNote"));
    EXPECT_TRUE(saved->isVisible());
    // Subtracting one relies on the save having moved nextSavedAt past the stamp it gave out. As
    // 09:05 lies exactly on a minute, an unmoved value would read 09:04 here.
    EXPECT_EQ(saved->text(),
              QStringLiteral("· ") + DesignerHeader::savedText(QDateTime::fromMSecsSinceEpoch(store.nextSavedAt - 1), QLocale()));

    // Left to right after the brand, with their titles.
    const QList<std::pair<QString, QString>> buttons = {
        {"themeToggle", "Toggle Light/Dark Mode"},      {"undoButton", "Undo (Ctrl+Z)"},
        {"redoButton", "Redo (Ctrl+Shift+Z)"},          {"saveButton", "Save project (Ctrl+S)"},
        {"fileButton", "Project file options"},         {"exportButton", "Export options"},
        {"homeButton", "Go to Home / Project Manager"}, {"tipsButton", "Tips & keyboard shortcuts"},
    };
    // Each button must lie strictly right of the one before, starting from the album name.
    // Comparing x() this way works only while they all share one parent.
    int lastX = find<QWidget>(QStringLiteral("albumName"))->x();
    for (const auto& [name, title] : buttons) {
        QPushButton* b = button(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        EXPECT_GT(b->x(), lastX) << name.toStdString();
        lastX = b->x();
        EXPECT_EQ(b->toolTip(), title);
        EXPECT_FALSE(b->accessibleName().isEmpty()) << name.toStdString();
    }
    EXPECT_EQ(button("saveButton")->text(), QStringLiteral("Save"));
    EXPECT_EQ(button("fileButton")->text(), QStringLiteral("File"));
    EXPECT_EQ(button("exportButton")->text(), QStringLiteral("Export"));
    EXPECT_EQ(button("homeButton")->text(), QStringLiteral("Home"));

    // The theme button names the theme it switches to.
    EXPECT_EQ(button("themeToggle")->text(), QStringLiteral("Dark"));
    click(QStringLiteral("themeToggle"));
    EXPECT_EQ(session.theme(), ThemeName::Dark);
    EXPECT_EQ(button("themeToggle")->text(), QStringLiteral("Light"));
    // The choice is also stored as a preference, under its own lower-case value and not the
    // button's text.
    EXPECT_EQ(preferences.value(prefkeys::kDesignerTheme), QStringLiteral("dark"));

    // The store already holds the earlier save, so the click is measured as a difference.
    const size_t saves = store.saves.size();
    click(QStringLiteral("saveButton"));
    EXPECT_EQ(store.saves.size(), saves + 1);
    EXPECT_TRUE(noticeTexts().contains(QStringLiteral("Project saved")));
}

TEST(DesignerHeaderTime, SavedTimeHasTwoDigitHoursAndMinutesInTheLocale)
{
    // A one-digit hour and minute reveal missing zero padding, and the 42 seconds must not show up
    // in the text.
    const QDateTime morning(QDate(2026, 3, 1), QTime(9, 5, 42));
    EXPECT_EQ(DesignerHeader::savedText(morning, QLocale(QLocale::English, QLocale::UnitedKingdom)), "Saved 09:05");
    EXPECT_EQ(DesignerHeader::savedText(morning, QLocale(QLocale::German, QLocale::Germany)), "Saved 09:05");
    // Checked in two parts because the space character between the time and AM can differ with the
    // locale data.
    const QString us = DesignerHeader::savedText(morning, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_TRUE(us.startsWith(QStringLiteral("Saved 09:05"))) << us.toStdString();
    EXPECT_TRUE(us.contains(QStringLiteral("AM"))) << us.toStdString();
}

TEST_F(DesignerShell, UndoAndRedoAreEnabledByTheHistory)
{
    openAlbum();
    QPushButton* undo = button("undoButton");
    QPushButton* redo = button("redoButton");
    // Starting a project must not count as an undoable step.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    addSpread();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    QTest::mouseClick(undo, Qt::LeftButton);
    // The album starts with one spread and addSpread() makes two. A single undo returns to one and
    // empties the history, so adding a spread is exactly one step.
    EXPECT_EQ(session.spreads().size(), 1u);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    QTest::mouseClick(redo, Qt::LeftButton);
    EXPECT_EQ(session.spreads().size(), 2u);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
}

TEST_F(DesignerShell, FileMenuOffersTheProjectFileOperations)
{
    openAlbum();
    auto* header = designer()->header();
    QMenu* menu = header->fileMenu();
    click(QStringLiteral("fileButton"));
    // The click has to return while the menu is open; a menu run with a blocking exec() would hold
    // the test here.
    QTRY_VERIFY(menu->isVisible());
    EXPECT_TRUE(viewState.isFileMenuOpen());
    EXPECT_EQ(actionTexts(menu), (QStringList{"Save project (light)…", "Save with photos (portable)…", "Open project file…",
                                              "Check album…", "New project"}));
    // Only top edges are compared: the menu may cover the button but not start above it.
    EXPECT_GE(menu->mapToGlobal(QPoint(0, 0)).y(), button("fileButton")->mapToGlobal(QPoint(0, 0)).y());

    // A press beside it closes it.
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(-20, -20));
    QTRY_VERIFY(!menu->isVisible());
    EXPECT_FALSE(viewState.isFileMenuOpen());

    // Triggering an action from code does not close its popup, so the menu is hidden explicitly
    // and the view state must follow. The ASSERT leaves only this lambda, so after a missing
    // action the test records a failure and carries on.
    const auto choose = [&](const QString& objectName) {
        click(QStringLiteral("fileButton"));
        QTRY_VERIFY(menu->isVisible());
        QAction* action = menu->findChild<QAction*>(objectName);
        ASSERT_NE(action, nullptr) << objectName.toStdString();
        action->trigger();
        menu->hide();
        settle();
        EXPECT_FALSE(viewState.isFileMenuOpen());
    };
    choose(QStringLiteral("fileSaveLight"));
    choose(QStringLiteral("fileSaveWithPhotos"));
    ASSERT_EQ(files.saveCalls.size(), 2u);
    // The flag is what tells the two saves apart: true for the light one, false for the one with
    // photos. Both pass the album's name.
    EXPECT_EQ(files.saveCalls[0], std::make_pair(true, QStringLiteral("Holiday")));
    EXPECT_EQ(files.saveCalls[1], std::make_pair(false, QStringLiteral("Holiday")));

    // The fake's answer has to be in place before the menu entry asks for a file.
    files.openResult = Album{albumSettings("Opened"), {}, {}};
    choose(QStringLiteral("fileOpen"));
    // The label is looked up anew on each try, so this also holds if the header is rebuilt for the
    // opened album.
    QTRY_COMPARE(find<QLabel>(QStringLiteral("albumName"))->text(), QStringLiteral("Opened"));

    choose(QStringLiteral("fileNewProject"));
    EXPECT_FALSE(session.hasAlbum());
    EXPECT_EQ(window.currentScreen(), window.welcomeScreen());
}

TEST_F(DesignerShell, ExportAsksForTheExportDialog)
{
    openAlbum();
    // The spy must be connected before the click. The screen only announces the request, exactly
    // once.
    QSignalSpy asked(designer(), &DesignerScreen::exportRequested);
    click(QStringLiteral("exportButton"));
    EXPECT_EQ(asked.count(), 1);
}

TEST_F(DesignerShell, PropertiesDockCollapsesAndExpands)
{
    openAlbum();
    PropertiesDock* dock = designer()->propertiesDock();
    QPushButton* toggle = button("propertiesToggle");
    EXPECT_EQ(find<QLabel>(QStringLiteral("propertiesTitle"))->text(), QStringLiteral("Settings"));
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Hide settings panel"));
    EXPECT_EQ(dock->width(), PropertiesDock::kExpandedWidthPx);

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(viewState.isPropertiesCollapsed());
    EXPECT_EQ(toggle->toolTip(), QStringLiteral("Show settings panel"));
    // The accessible name has to change with the tooltip, or a screen reader would announce the
    // previous action.
    EXPECT_EQ(toggle->accessibleName(), QStringLiteral("Show settings panel"));
    // The texts change with the click itself, while the width may settle later and is polled.
    QTRY_COMPARE(dock->width(), PropertiesDock::kCollapsedWidthPx);
    EXPECT_FALSE(find<QWidget>(QStringLiteral("propertiesSlot"))->isVisible());
    // The workspace takes the room the dock gave up.
    QTRY_COMPARE(dock->mapTo(&window, QPoint(0, 0)).x() + dock->width(), window.width());

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(viewState.isPropertiesCollapsed());
    QTRY_COMPARE(dock->width(), PropertiesDock::kExpandedWidthPx);
}
