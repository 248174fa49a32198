#include "bus/CommandBus.h"
#include "bus/DesktopLauncher.h"
#include "ui/QtDialogProvider.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <gtest/gtest.h>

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
