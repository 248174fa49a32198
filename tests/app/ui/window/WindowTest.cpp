/*
 * Tests the main window around the screens: its start state, the stack of notices in the lower
 * right corner and the confirmation dialog. The tests raise notices and questions on the session's
 * notice board, and the window's NoticeStack and ConfirmDialog show them. Answers travel back the
 * same way, as a callback for a notice's button and as a QFuture<bool> for a confirmation. Much of
 * this happens through timers and the event loop, so the tests wait with QTRY macros before they
 * look at widgets or results.
 */
#include "support/SessionFixture.h"
#include "ui/ConfirmDialog.h"
#include "ui/window/MainWindow.h"
#include "ui/NoticeStack.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace quillory;
using namespace quillory::testing;

// The window is declared last because it is built from services, and it is destroyed first for the
// same reason. SetUp() waits until it is exposed, so positions and visibility can be checked from
// the first line of a test.
class Window : public SessionFixture {
protected:
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    MainWindow window{services};
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // QLabel is a QFrame too, so a search by type also finds the labels inside the cards. The
    // "notice" property picks out the cards; a frame without it gives an invalid variant, which
    // reads as false.
    QList<QFrame*> noticeCards() const
    {
        QList<QFrame*> cards;
        for (QFrame* frame : window.noticeStack()->findChildren<QFrame*>())
            if (frame->property("notice").toBool())
                cards << frame;
        return cards;
    }
};

TEST_F(Window, OpensAsTheProductWindow)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillory"));
    EXPECT_EQ(window.size(), QSize(1400, 900));
    EXPECT_EQ(window.minimumSize(), QSize(0, 0));
    EXPECT_EQ(window.currentScreen(), window.findChild<QWidget*>(QStringLiteral("welcomeScreen")))
        << "no album: the welcome screen";
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("#f0f2f5"))) << "light palette by default";
    session.toggleTheme();
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("#121214")));
}

TEST_F(Window, NoticesStackAndExpireOneByOne)
{
    // When each notice was shown and when it went, by message.
    QElapsedTimer clock;
    clock.start();
    QHash<QString, qint64> shown;
    QHash<QString, qint64> gone;
    QStringList removalOrder;
    // Compares the board with what was seen before on every change: a new message gets its start
    // time, and a known one that is missing gets its end time once. Messages serve as keys, so the
    // three texts have to differ.
    QObject::connect(&session.noticeBoard(), &NoticeBoard::noticesChanged, [&] {
        QSet<QString> present;
        for (const Notice& n : session.noticeBoard().notices()) {
            present.insert(n.message);
            if (!shown.contains(n.message))
                shown.insert(n.message, clock.elapsed());
        }
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            if (!present.contains(it.key()) && !gone.contains(it.key())) {
                gone.insert(it.key(), clock.elapsed());
                removalOrder << it.key();
            }
    });
    session.noticeBoard().notify(QStringLiteral("First"));
    // The pauses set the notices 400 ms apart, so they should expire at about 2.8, 3.2 and 3.6 s
    // and the removal order can be told.
    QTest::qWait(400);
    session.noticeBoard().notify(QStringLiteral("Saved"), NoticeKind::Success);
    QTest::qWait(400);
    session.noticeBoard().notify(QStringLiteral("Broken"), NoticeKind::Error);

    auto cards = noticeCards();
    // About 0.8 s have passed, less than one notice's lifetime, so all three are still up. The
    // indexing below depends on this count.
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[0]->property("kind").toString(), QStringLiteral("info"));
    EXPECT_EQ(cards[0]->findChild<QLabel*>(QStringLiteral("noticeIcon")), nullptr) << "info notices have no icon";
    EXPECT_EQ(cards[1]->property("kind").toString(), QStringLiteral("success"));
    EXPECT_NE(cards[1]->findChild<QLabel*>(QStringLiteral("noticeIcon")), nullptr);
    EXPECT_EQ(cards[2]->property("kind").toString(), QStringLiteral("error"));
    EXPECT_LT(session.noticeBoard().notices()[0].id, session.noticeBoard().notices()[1].id);
    // Lower right corner of the window.
    const QRect stack = window.noticeStack()->geometry();
    EXPECT_GT(stack.left(), window.width() / 2);
    EXPECT_GT(stack.top(), window.height() / 2);

    QTRY_COMPARE_WITH_TIMEOUT(session.noticeBoard().notices().size(), 0, 8000);
    // One by one, in the order they came, each 2.8 s after it appeared.
    EXPECT_EQ(removalOrder, (QStringList{"First", "Saved", "Broken"}));
    // The 5 ms allow for timer and clock rounding. There is no upper limit per notice, so a slow
    // machine does not fail the test.
    for (const QString& message : removalOrder)
        EXPECT_GE(gone.value(message) - shown.value(message), 2800 - 5) << message.toStdString();
    EXPECT_TRUE(noticeCards().isEmpty());
    EXPECT_FALSE(window.noticeStack()->isVisible());
}

TEST_F(Window, ANoticeButtonTakesClicksWhileTheCardsLetThemThrough)
{
    int undone = 0;
    session.noticeBoard().notify(QStringLiteral("Spread deleted"), NoticeKind::Info,
                                 NoticeAction{QStringLiteral("Undo"), [&] { ++undone; }});
    session.noticeBoard().notify(QStringLiteral("Saved"), NoticeKind::Success);
    NoticeStack* stack = window.noticeStack();
    ASSERT_EQ(stack->actionButtons().size(), 1);
    QPushButton* undo = stack->actionButtons()[0];
    QTRY_VERIFY(undo->isVisible());
    EXPECT_EQ(undo->text(), QStringLiteral("Undo"));
    EXPECT_EQ(undo->accessibleName(), QStringLiteral("Undo"));

    // The button sits on its card; the rest of the card takes no clicks from what lies below.
    const auto inWindow = [&](const QWidget* w) { return QRect(w->mapTo(&window, QPoint(0, 0)), w->size()); };
    const QRect card = inWindow(noticeCards()[0]);
    const QRect button = inWindow(undo);
    EXPECT_TRUE(card.contains(button));
    EXPECT_EQ(window.childAt(button.center()), undo);
    // Tries one point on the first card away from its button and the centre of the second card.
    // childAt() gives the widget a click would reach, which must be neither the stack nor anything
    // inside it.
    for (const QPoint onText : {QPoint(card.left() + 30, card.center().y()), inWindow(noticeCards()[1]).center()}) {
        const QWidget* below = window.childAt(onText);
        EXPECT_FALSE(below == stack || stack->isAncestorOf(below));
    }

    // The click goes to the native window and not to the button, so Qt has to find the target
    // itself; sent straight to the button it would succeed even if something covered it.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, button.center());
    EXPECT_EQ(undone, 1);
    // Using the action also takes its notice away, while the other one stays.
    EXPECT_EQ(noticeTexts(), QStringList{"Saved"});
    EXPECT_TRUE(stack->actionButtons().isEmpty());
}

TEST_F(Window, ConfirmationClosesOnlyThroughItsButtons)
{
    ConfirmOptions options;
    options.title = QStringLiteral("Delete all photos");
    options.confirmLabel = QStringLiteral("Delete all");
    options.danger = true;
    // Both questions are asked before either is answered, so the second has to queue behind the
    // first.
    QFuture<bool> first = session.noticeBoard().askConfirm(QStringLiteral("Line one\nLine two"), options);
    QFuture<bool> second = session.noticeBoard().askConfirm(QStringLiteral("Again?"));

    ConfirmDialog* dialog = window.confirmDialog();
    QTRY_VERIFY(dialog->isVisible());
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("confirmTitle"))->text(), QStringLiteral("Delete all photos"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("confirmMessage"))->text(), QStringLiteral("Line one\nLine two"));
    auto* accept = dialog->findChild<QPushButton*>(QStringLiteral("confirmAccept"));
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("confirmCancel"));
    EXPECT_EQ(accept->text(), QStringLiteral("Delete all"));
    EXPECT_EQ(accept->accessibleName(), QStringLiteral("Delete all"));
    EXPECT_EQ(accept->property("variant").toString(), QStringLiteral("danger"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));

    // A plain QDialog would close on Escape or close(). Here both must leave the dialog up and the
    // question open, and the short wait gives a delayed close time to show itself.
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->close();
    QTest::qWait(20);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(first.isFinished());

    QTest::mouseClick(accept, Qt::LeftButton);
    // result() blocks until the future is finished, so the test waits for that first and stops
    // here if it does not happen.
    QTRY_VERIFY(first.isFinished());
    EXPECT_TRUE(first.result());

    // The next request waits its turn, with the default texts.
    QTRY_VERIFY(dialog->isVisible());
    // The same dialog and buttons serve the second question, so this also shows that the title,
    // label and danger look of the first one were reset.
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("confirmTitle"))->text(), QStringLiteral("Please confirm"));
    EXPECT_EQ(accept->text(), QStringLiteral("OK"));
    EXPECT_EQ(accept->property("variant").toString(), QStringLiteral("primary"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_VERIFY(second.isFinished());
    EXPECT_FALSE(second.result());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(session.noticeBoard().confirmRequest().has_value());
}

// Uses the base fixture because Window has its window exposed before the test body starts. Here
// the notice must arrive between show() and that moment.
TEST_F(SessionFixture, NoticesRaisedAsTheWindowOpensStillAppear)
{
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    MainWindow late(services);
    late.show();
    session.noticeBoard().notify(QStringLiteral("Project opened"), NoticeKind::Success);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&late));
    // The stack gets its size after the notice was raised, so its position is read once it has a
    // height.
    QTRY_VERIFY(late.noticeStack()->height() > 0);
    const QRect stack = late.noticeStack()->geometry();
    EXPECT_GT(stack.left(), late.width() / 2);
    EXPECT_LE(stack.right(), late.width());
    EXPECT_LE(stack.bottom(), late.height());
}
