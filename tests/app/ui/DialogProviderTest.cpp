#include "bus/CommandBus.h"
#include "bus/DesktopLauncher.h"
#include "ui/QtDialogProvider.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <gtest/gtest.h>

#include <memory>

using namespace quillory;

namespace {
// Answers the next file dialog that opens, from the event loop.
void answerNextDialog(const QString& fileName, bool accept)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, fileName, accept] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        if (!accept) {
            dialog->reject();
            return;
        }
        dialog->selectFile(fileName);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    poll->start(20);
}
} // namespace

TEST(QtDialogProvider, BackgroundCommandsShowDialogsOnTheGuiThread)
{
    QTemporaryDir dir;
    QWidget window;
    QtDialogProvider dialogs(&window);
    SystemDesktopLauncher desktop;
    CommandBus bus(dialogs, desktop, dir.filePath("cache"));

    answerNextDialog(dir.filePath("Chosen.album"), true);
    QFuture<BusResult> saved = bus.invoke("begin_save", BusPayload::json({{"defaultName", "Proposed.album"}}));
    QTRY_VERIFY_WITH_TIMEOUT(saved.isFinished(), 10000);
    EXPECT_EQ(saved.result().json, "Chosen");
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Chosen.album")));
    bus.invoke("end_save").waitForFinished();

    answerNextDialog({}, false);
    QFuture<BusResult> picked = bus.invoke("pick_photos");
    QTRY_VERIFY_WITH_TIMEOUT(picked.isFinished(), 10000);
    EXPECT_EQ(picked.result().json, Json::array());

    EXPECT_EQ(nameFilterText({"Images", {"jpg", "png"}}), QStringLiteral("Images (*.jpg *.png)"));
}

// Quitting closes the bus while a command may still wait for a dialog: the bus must not wait
// for a command that waits for the GUI thread the bus is closing on.
TEST(QtDialogProvider, ClosingTheBusWithADialogOnScreenCancelsIt)
{
    QTemporaryDir dir;
    QWidget window;
    QtDialogProvider dialogs(&window);
    SystemDesktopLauncher desktop;
    auto bus = std::make_unique<CommandBus>(dialogs, desktop, dir.filePath("cache"));

    QFuture<BusResult> saved = bus->invoke("begin_save", BusPayload::json({{"defaultName", "Proposed.album"}}));
    // The bus closes from inside the dialog's own event loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!qobject_cast<QFileDialog*>(QApplication::activeModalWidget()))
            return;
        poll.stop();
        bus.reset();
    });
    poll.start(20);
    QTRY_VERIFY_WITH_TIMEOUT(saved.isFinished(), 10000);
    EXPECT_TRUE(bus == nullptr);
    EXPECT_TRUE(saved.result().json.is_null()) << "answered as cancelled";
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Proposed.album")));
    // Later dialogs answer at once, also on the GUI thread.
    EXPECT_EQ(dialogs.openFile({"Quillory project", {"album"}}), std::nullopt);
}

TEST(QtDialogProvider, ClosingTheBusBeforeTheDialogShowsCancelsIt)
{
    QTemporaryDir dir;
    QtDialogProvider dialogs;
    SystemDesktopLauncher desktop;
    auto bus = std::make_unique<CommandBus>(dialogs, desktop, dir.filePath("cache"));

    // No events run between the request and the close, so the GUI thread never gets to
    // show the dialog the command asks for.
    QFuture<BusResult> picked = bus->invoke("pick_photos");
    bus.reset();
    ASSERT_TRUE(picked.isFinished());
    EXPECT_EQ(picked.result().json, Json::array());
    // The request left for the GUI thread shows nothing when it runs.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
