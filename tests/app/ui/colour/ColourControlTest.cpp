// The colour control: the hex field's rules, the dialog's placement, closing and keys, and the
// pipette's sampling with a scripted sampler and clock.
#include "support/SessionFixture.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/colour/ColourArea.h"
#include "ui/colour/ColourButton.h"
#include "ui/colour/ColourDialog.h"
#include "ui/colour/HexColourField.h"
#include "ui/colour/HueStrip.h"
#include "ui/colour/ScreenSampler.h"
#include "ui/common/PhotoImages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Samples answered by the test, one promise per request.
struct ScriptedScreen {
    // In the order they were asked for. Answered promises stay in the list, so an index keeps its
    // meaning and the size counts the requests made so far.
    std::vector<std::shared_ptr<QPromise<QString>>> requests;
    // Set in SetUp(); settle() dereferences it, so it must be in place before the first answer()
    // or fail().
    ScreenSampler* sampler = nullptr;

    // The answer reaches the sampler through the event loop: it was taken when nothing is in
    // flight any more, or when it let the next request go out.
    void settle(std::size_t index)
    {
        // The second condition matters when an answer triggers a follow-up: after settle(0) with a
        // final sample waiting, a request is in flight again, but the list has grown to 2. The
        // wait fails after 2 seconds.
        EXPECT_TRUE(
            QTest::qWaitFor([this, index] { return !sampler->hasRequestInFlight() || requests.size() > index + 1; }, 2000));
    }

    ScreenSampler::SampleFunction function()
    {
        // The promise is started and stored, not answered, so the sampler sees a request in flight
        // until the test calls answer() or fail().
        return [this] {
            auto promise = std::make_shared<QPromise<QString>>();
            promise->start();
            requests.push_back(promise);
            return promise->future();
        };
    }
    void answer(std::size_t index, const QString& colour)
    {
        requests.at(index)->addResult(colour);
        requests.at(index)->finish();
        settle(index);
    }
    void fail(std::size_t index, const char* message)
    {
        // The exception reaches the sampler through the future. Its message is the text that later
        // shows up in errorText().
        requests.at(index)->setException(std::make_exception_ptr(std::runtime_error(message)));
        requests.at(index)->finish();
        settle(index);
    }
};

} // namespace

// Puts a ColourButton in a real window but feeds its sampler from `screen` and its clock from
// `now`, so sampled colours and throttle times are exact. `changes` collects the colours the
// button reports, in order, and is what most checks read.
class ColourControl : public SessionFixture {
protected:
    PhotoImages images;
    DesignerViewState viewState{session};
    // Takes the three objects before it and the session, so it is declared after them.
    ScreenServices services{session, preferences, images, viewState};
    QWidget window;
    ColourButton* button = nullptr;
    QStringList changes;
    ScriptedScreen screen;
    // The sampler's time in milliseconds. It stands still until a test moves it, however long the
    // test really takes.
    qint64 now = 1000;

    void SetUp() override
    {
        window.resize(800, 600);
        auto* column = new QVBoxLayout(&window);
        button = new ColourButton(services, &window);
        button->setValue(QStringLiteral("#336699"));
        // At the right edge there is room for the dialog on the button's left, which the placement
        // test in the real window counts on.
        column->addWidget(button, 0, Qt::AlignRight | Qt::AlignVCenter);
        button->setSampleFunction(screen.function());
        button->sampler().setClock([this] { return now; });
        screen.sampler = &button->sampler();
        // Connected after setValue(), so the starting colour does not appear in `changes`.
        QObject::connect(button, &ColourButton::colourChanged, [this](const QString& c) { changes << c; });
        window.show();
        window.activateWindow();
        // Keyboard focus and shortcuts need an active window, and several tests check where the
        // focus is.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The pointer starts away from where the tests move it: a move to where it already is
        // is no movement.
        QTest::mouseMove(&window, QPoint(700, 500));
    }

    ColourDialog& dialog() { return button->dialog(); }
    HexColourField& hex() { return *dialog().hexField(); }

    // A failed ASSERT leaves this helper, not the test that called it; the same goes for
    // startSampling().
    void openDialog()
    {
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(dialog().isVisible());
    }

    // Goes through the pipette button as a user would. The overlay checked here takes the moves
    // and clicks that follow.
    void startSampling()
    {
        openDialog();
        QTest::mouseClick(dialog().findChild<QPushButton*>(QStringLiteral("colourPipette")), Qt::LeftButton);
        ASSERT_TRUE(button->sampler().isActive());
        ASSERT_NE(button->sampler().overlay(), nullptr);
    }

    // Pass an x that differs from the last one, or no move is seen. The short wait lets the event
    // loop deliver the move before the test counts requests.
    void moveOverWindow(int x)
    {
        QTest::mouseMove(button->sampler().overlay(), QPoint(x, 100));
        QTest::qWait(1);
    }
};

TEST_F(ColourControl, ButtonIsLabelledAndOpensTheDialogOnItsValue)
{
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Choose colour"));
    EXPECT_GE(button->minimumWidth(), 36);
    openDialog();
    EXPECT_EQ(dialog().accessibleName(), QStringLiteral("Choose colour"));
    EXPECT_EQ(dialog().colour(), QStringLiteral("#336699"));
    EXPECT_EQ(hex().text(), QStringLiteral("#336699"));
    EXPECT_TRUE(changes.isEmpty()) << "opening changes nothing";
    // These object names are how the tests find the controls, so renaming one in the dialog breaks
    // the lookups here.
    for (const char* name : {"colourPipette", "colourClose", "colourHex", "colourArea", "colourHue"}) {
        auto* control = dialog().findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->accessibleName().isEmpty()) << name;
    }
    EXPECT_EQ(dialog().findChild<QWidget*>(QStringLiteral("colourPipette"))->accessibleName(),
              QStringLiteral("Pick colour from photo"));
    EXPECT_EQ(dialog().findChild<QWidget*>(QStringLiteral("colourClose"))->accessibleName(), QStringLiteral("Close"));
}

TEST_F(ColourControl, HexFieldPassesOnlyThreeOrSixDigitsAndRestoresOnLeaving)
{
    int finished = 0;
    QObject::connect(button, &ColourButton::editFinished, [&] { ++finished; });
    openDialog();
    hex().setFocus();
    hex().selectAll();
    // Typing over the selection also replaces the leading #, and the field puts it back.
    QTest::keyClicks(&hex(), QStringLiteral("12"));
    EXPECT_EQ(hex().text(), QStringLiteral("#12"));
    QTest::keyClick(&hex(), Qt::Key_Return);
    EXPECT_TRUE(changes.isEmpty()) << "two digits are no colour";
    // The rejected entry is still in the field after Return, so one more digit completes it to
    // #123.
    QTest::keyClick(&hex(), Qt::Key_3);
    EXPECT_TRUE(changes.isEmpty()) << "typing goes on: nothing applies on the way";
    QTest::keyClick(&hex(), Qt::Key_Return);
    EXPECT_EQ(changes, QStringList{QStringLiteral("#123")});
    EXPECT_EQ(dialog().colour(), QStringLiteral("#123"));
    EXPECT_EQ(finished, 1);

    // Typing a long value: the three digits on the way never apply, the pause applies the whole.
    hex().selectAll();
    QTest::keyClicks(&hex(), QStringLiteral("#efe4d0"));
    // Passing through #efe, a complete three-digit colour, has applied nothing: the count is still
    // the 1 from before.
    EXPECT_EQ(changes.size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes.size() == 2; }, 2000));
    EXPECT_EQ(changes.last(), QStringLiteral("#efe4d0"));
    EXPECT_EQ(finished, 2);

    // Non-hex characters drop out; more than six digits are cut; leaving the field confirms.
    hex().selectAll();
    // z, z, g and x drop out, which leaves 4, 5, 6, 7, 8 and 9.
    QTest::keyClicks(&hex(), QStringLiteral("zz4g5x6789"));
    EXPECT_EQ(hex().text(), QStringLiteral("#456789"));
    // Moving the focus applies the entry at once, without waiting for the typing pause.
    dialog().area()->setFocus();
    EXPECT_EQ(changes.last(), QStringLiteral("#456789"));
    EXPECT_EQ(changes.size(), 3);
    hex().setFocus();

    // Leaving an incomplete entry shows the colour from before it.
    hex().selectAll();
    // Two digits make no colour, so leaving falls back to the last one applied, #456789.
    QTest::keyClicks(&hex(), QStringLiteral("12"));
    dialog().area()->setFocus();
    EXPECT_EQ(hex().text(), QStringLiteral("#456789"));
    EXPECT_EQ(changes.last(), QStringLiteral("#456789"));
}

TEST_F(ColourControl, HexDigitRules)
{
    // Each row gives the typed text, the digits kept from it and the colour they make, empty for
    // none. In "red" the r is dropped and "ed" is too short; four or five digits make no colour
    // either, and the case of letters is kept.
    const struct {
        const char* typed;
        const char* digits;
        const char* colour;
    } cases[] = {
        {"", "", ""},
        {"#", "", ""},
        {"12", "12", ""},
        {"123", "123", "#123"},
        {"#AbC", "AbC", "#AbC"},
        {"1234", "1234", ""},
        {"12345", "12345", ""},
        {"#a1b2c3d4", "a1b2c3", "#a1b2c3"},
        {"red", "ed", ""},
        {"g-h 9", "9", ""},
    };
    for (const auto& c : cases) {
        const QString digits = HexColourField::hexDigits(QString::fromLatin1(c.typed));
        EXPECT_EQ(digits, QString::fromLatin1(c.digits)) << c.typed;
        // Works on the digits already filtered, not on the typed text, just as the two steps
        // follow each other for a field's input.
        EXPECT_EQ(HexColourField::colourOfDigits(digits), QString::fromLatin1(c.colour)) << c.typed;
    }
}

TEST_F(ColourControl, ADragInTheAreaIsOneEdit)
{
    int finished = 0;
    QObject::connect(button, &ColourButton::editFinished, [&] { ++finished; });
    openDialog();
    ColourArea* area = dialog().area();
    // The press is followed by five moves, at x = 20, 40, 60, 80 and 100. They report colours as
    // they go, while editFinished waits for the release, so the drag counts as a single edit.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(10, 10));
    for (int x = 20; x <= 100; x += 20)
        QTest::mouseMove(area, QPoint(x, 40));
    EXPECT_GE(changes.size(), 4) << "the colour follows the pointer";
    EXPECT_EQ(finished, 0);
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(100, 40));
    EXPECT_EQ(finished, 1);
}

TEST_F(ColourControl, PicksInTheAreaAndStripLive)
{
    openDialog();
    ColourArea* area = dialog().area();
    // Near the top right corner, where the saturation is almost at its maximum of 255. A saturated
    // colour is also needed further down: QColor gives a grey the hue -1, so the hue could not be
    // read back.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(area->width() - 2, 2));
    ASSERT_EQ(changes.size(), 1);
    EXPECT_GE(QColor(changes.last()).hsvSaturation(), 250);
    EXPECT_EQ(hex().text(), changes.last());
    QTest::keyClick(area, Qt::Key_Down);
    EXPECT_EQ(changes.size(), 2) << "keys move the point too";
    // The middle of the strip stands for the middle of the 0 to 360 degree hue range, hence about
    // 180; the tolerance takes up rounding to pixels and to 8-bit colour.
    QTest::mouseClick(dialog().hueStrip(), Qt::LeftButton, {}, QPoint(dialog().hueStrip()->width() / 2, 8));
    EXPECT_EQ(changes.size(), 3);
    EXPECT_NEAR(QColor(changes.last()).hsvHue(), 180, 3);
    EXPECT_TRUE(changes.last().startsWith('#') && changes.last().size() == 7);
}

TEST_F(ColourControl, PlacementFollowsTheRule)
{
    // The y of 162 puts the dialog's middle level with the button's: 300 + 12 - 150. The x is the
    // button's left edge less the dialog's width and a 12 px gap.
    const QSize dialogSize(260, 300);
    const QSize windowSize(1000, 700);
    // Left of the button when there is room, else right of it; kept 12 px inside the window.
    EXPECT_EQ(ColourDialog::placement(QRect(600, 300, 36, 24), dialogSize, windowSize), QPoint(600 - 260 - 12, 162));
    // On the left, x would be 100 - 260 - 12 = -172, so the dialog goes to the right: 100 + 36 +
    // 12 = 148.
    EXPECT_EQ(ColourDialog::placement(QRect(100, 300, 36, 24), dialogSize, windowSize), QPoint(148, 162));
    // Centring gives y = 20 + 12 - 150 = -118, which is raised to the 12 px margin.
    EXPECT_EQ(ColourDialog::placement(QRect(900, 20, 36, 24), dialogSize, windowSize), QPoint(628, 12));
    // Centring gives y = 690 + 4 - 150 = 544, but the lowest allowed is 700 - 300 - 12 = 388.
    EXPECT_EQ(ColourDialog::placement(QRect(980, 690, 16, 8), dialogSize, windowSize), QPoint(708, 388));
    // A window too small for the dialog: the top-left margin wins.
    EXPECT_EQ(ColourDialog::placement(QRect(20, 20, 36, 24), dialogSize, QSize(200, 200)), QPoint(12, 12));
}

TEST_F(ColourControl, DialogSitsBesideTheButtonInsideTheWindow)
{
    openDialog();
    const QRect buttonRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    const QRect dialogRect = dialog().frameGeometry();
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the edge
    // itself.
    EXPECT_EQ(dialogRect.right() + 1 + 12, buttonRect.left()) << "12 px left of the button";
    EXPECT_TRUE(QRect(window.mapToGlobal(QPoint(0, 0)), window.size()).contains(dialogRect));
    // A narrower window moves the dialog along with the button.
    window.resize(600, 400);
    // Lets the layout and move events that follow the resize run before the positions are read.
    QTest::qWait(0);
    const QRect moved(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_EQ(dialog().frameGeometry().right() + 1 + 12, moved.left());
    EXPECT_LE(dialog().frameGeometry().bottom(), window.mapToGlobal(QPoint(0, 400 - 12)).y());
}

TEST_F(ColourControl, EscapeCloseAndOutsideClickCloseAndFocusReturns)
{
    openDialog();
    QTest::keyClick(&dialog(), Qt::Key_Escape);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_TRUE(button->hasFocus());

    openDialog();
    QTest::mouseClick(dialog().findChild<QPushButton*>(QStringLiteral("colourClose")), Qt::LeftButton);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_TRUE(button->hasFocus());

    openDialog();
    // The position is relative to the dialog, so -20, -20 lies outside it although the event is
    // sent to it.
    QTest::mouseClick(&dialog(), Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_FALSE(dialog().isVisible()) << "a click on the backdrop";
    // Covers the three ways of closing above: none of them reports a colour.
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(ColourControl, KeysInsideTheDialogReachNoApplicationShortcut)
{
    int fired = 0;
    auto* undo = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Z")), &window);
    // With this context the shortcut fires from any window of the application, so it would also
    // fire from the dialog if the dialog let the key through.
    undo->setContext(Qt::ApplicationShortcut);
    QObject::connect(undo, &QShortcut::activated, [&] { ++fired; });
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(fired, 1) << "the shortcut works outside the dialog";
    openDialog();
    QTest::keyClick(dialog().area(), Qt::Key_Z, Qt::ControlModifier);
    hex().setFocus();
    QTest::keyClick(&hex(), Qt::Key_Z, Qt::ControlModifier);
    // Still 1 from the check outside the dialog: neither the area nor the hex field, which treat
    // keys differently, let Ctrl+Z out.
    EXPECT_EQ(fired, 1);
}

TEST_F(ColourControl, SamplesAreThrottledAndOneAtATime)
{
    startSampling();
    EXPECT_FALSE(dialog().isVisible()) << "the dialog closes for sampling";
    EXPECT_EQ(button->sampler().overlay()->accessibleName(),
              QStringLiteral("Click anywhere to sample a colour; press Escape to cancel"));
    EXPECT_EQ(button->sampler().overlay()->geometry(), window.rect()) << "the layer covers the window";
    moveOverWindow(10);
    ASSERT_EQ(screen.requests.size(), 1u);
    screen.answer(0, QStringLiteral("#aa0000"));
    EXPECT_EQ(changes, QStringList{QStringLiteral("#aa0000")}) << "each answer is passed on at once";

    // Times are measured from the first request at 1000. At 1039 only 39 ms have passed and
    // nothing is asked; at 1040 the 40 ms are up and the second request goes out.
    const struct {
        qint64 at;
        std::size_t requests;
    } moves[] = {{1020, 1}, {1039, 1}, {1040, 2}, {1100, 2}};
    for (const auto& move : moves) {
        now = move.at;
        // Gives x = 20, 39, 40 and 100, a new position for each move.
        moveOverWindow(int(move.at % 500));
        EXPECT_EQ(screen.requests.size(), move.requests) << "at " << move.at;
    }
    // 1100: more than 40 ms later, but the request of 1040 is still on its way.
    screen.answer(1, QStringLiteral("#00bb00"));
    EXPECT_EQ(changes.last(), QStringLiteral("#00bb00"));
    EXPECT_TRUE(button->sampler().isActive());
}

TEST_F(ColourControl, EscapeAfterSeveralSamplesRestoresTheColourFromBefore)
{
    // A key handler of the application that was there before the pipette was pressed.
    struct KeyWatch : QObject {
        int escapes = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                ++escapes;
            return false;
        }
    } earlierHandler;
    // Installed before sampling starts because Qt runs the event filter installed last first. Were
    // it installed afterwards, it would see Escape ahead of any filter the sampler adds, and the
    // count would prove nothing.
    qApp->installEventFilter(&earlierHandler);

    startSampling();
    for (int i = 0; i < 3; ++i) {
        // More than the 40 ms throttle, so the next move is allowed to ask for a sample.
        now += 50;
        moveOverWindow(10 + i);
        screen.answer(std::size_t(i), QStringLiteral("#00000%1").arg(i + 1));
    }
    now += 50;
    moveOverWindow(40); // still on its way when Escape comes
    ASSERT_EQ(screen.requests.size(), 4u);
    // Escape is taken before any other handler, wherever the focus is.
    window.setFocus();
    QTest::keyClick(&window, Qt::Key_Escape);
    qApp->removeEventFilter(&earlierHandler);
    EXPECT_EQ(earlierHandler.escapes, 0);
    EXPECT_FALSE(button->sampler().isActive());
    EXPECT_EQ(changes.last(), QStringLiteral("#336699"));
    // Three samples, #000001 to #000003, and then the restored colour, which is reported like any
    // other change.
    EXPECT_EQ(changes.size(), 4);
    // The sampler no longer wants this answer but must still take it: answer() waits until nothing
    // is in flight.
    screen.answer(3, QStringLiteral("#ffffff"));
    QTest::qWait(20);
    EXPECT_EQ(changes.last(), QStringLiteral("#336699")) << "a late answer is dropped";
    EXPECT_EQ(window.findChild<QWidget*>(QStringLiteral("colourSamplingOverlay")), nullptr);
    EXPECT_FALSE(dialog().isVisible());
}

TEST_F(ColourControl, RightButtonCancelsToo)
{
    startSampling();
    now += 50;
    moveOverWindow(10);
    screen.answer(0, QStringLiteral("#123456"));
    // Cancelling reports the colour from before sampling as one more change, so listeners that
    // followed the samples return to it.
    QTest::mouseClick(button->sampler().overlay(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_FALSE(button->sampler().isActive());
    EXPECT_EQ(changes, (QStringList{QStringLiteral("#123456"), QStringLiteral("#336699")}));
}

TEST_F(ColourControl, ClickWhileASampleIsOnItsWayWaitsThenSamplesOnceMore)
{
    startSampling();
    moveOverWindow(10);
    ASSERT_EQ(screen.requests.size(), 1u);
    QSignalSpy finished(&button->sampler(), &ScreenSampler::finished);
    // The click asks for a final sample, but one request at a time is the rule, so it is held
    // until the first has ended.
    QTest::mouseClick(button->sampler().overlay(), Qt::LeftButton, {}, QPoint(12, 10));
    EXPECT_EQ(screen.requests.size(), 1u) << "the final sample waits";
    EXPECT_TRUE(button->sampler().isActive());
    // Well past the throttle time, so it is the click and not the clock that keeps this move from
    // sampling.
    now += 100;
    moveOverWindow(20);
    EXPECT_EQ(screen.requests.size(), 1u) << "no more moves after the click";
    // The request in flight fails: its failure does not stop the final sample.
    screen.fail(0, "Could not sample this pixel");
    // The failed request makes room for the waiting final one, which goes out without another
    // click or move. finished is not emitted until that one is answered.
    ASSERT_EQ(screen.requests.size(), 2u);
    EXPECT_EQ(finished.count(), 0);
    screen.answer(1, QStringLiteral("#0a0b0c"));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(button->sampler().isActive());
    EXPECT_EQ(changes, QStringList{QStringLiteral("#0a0b0c")});
    EXPECT_TRUE(button->errorText().isEmpty()) << "the final answer replaces the earlier failure";
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(window.focusWidget(), button) << "the focus is back on the button";
}

TEST_F(ColourControl, FailureIsShownInTheDialogOpenedAgain)
{
    startSampling();
    QTest::mouseClick(button->sampler().overlay(), Qt::LeftButton, {}, QPoint(12, 10));
    ASSERT_EQ(screen.requests.size(), 1u) << "a click with nothing in flight samples at once";
    // Here the final sample itself fails. There is no later answer to replace the error, so
    // sampling ends and the dialog comes back to show it.
    screen.fail(0, "Could not read the screen");
    EXPECT_FALSE(button->sampler().isActive());
    EXPECT_EQ(button->errorText(), QStringLiteral("Could not read the screen"));
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().errorText(), QStringLiteral("Could not read the screen"));
    // The pointer is used again after the dialog has closed and reopened, so the check relies on
    // the same label still being there.
    auto* error = dialog().findChild<QLabel*>(QStringLiteral("colourError"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());
    EXPECT_TRUE(changes.isEmpty());
    // Opening the dialog from the button clears it.
    dialog().close();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(dialog().errorText().isEmpty());
    EXPECT_FALSE(error->isVisible());
}

TEST_F(ColourControl, WithoutASamplerThereIsNoPipette)
{
    // An empty function means there is nothing to sample with. It is set before the dialog opens,
    // and the pipette button still exists but is hidden.
    button->setSampleFunction({});
    openDialog();
    EXPECT_FALSE(dialog().findChild<QPushButton*>(QStringLiteral("colourPipette"))->isVisible());
}
