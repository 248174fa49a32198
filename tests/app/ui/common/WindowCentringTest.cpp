// Dialogs open over the middle of their window, kept on its screen.
#include "ui/common/WindowCentring.h"

#include <QDialog>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace quillory;

TEST(WindowCentring, TheDialogsCentreIsTheWindowsCentre)
{
    QWidget window;
    window.setGeometry(120, 80, 900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QDialog dialog(&window, Qt::Dialog | Qt::FramelessWindowHint);
    dialog.resize(300, 200);
    centreOverWindow(&dialog, &window);
    EXPECT_EQ(dialog.frameGeometry().center(), window.frameGeometry().center());

    // A window mostly off the screen: the dialog stays on it.
    window.move(-700, 40);
    centreOverWindow(&dialog, &window);
    EXPECT_GE(dialog.x(), window.screen()->availableGeometry().left());
}
