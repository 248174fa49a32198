// The workspace's zoom: the zoom bar's controls and limits, a zoom chosen by hand surviving a
// resize until "Fit", Ctrl + wheel zooming about the pointer, Shift + wheel and the middle
// button scrolling, and a new fit when the spread editor opens again after the cover.
#include "cover/NewCover.h"
#include "output/OutputFixtures.h"
#include "support/SessionFixture.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoImages.h"
#include "ui/spread/SpreadCanvas.h"
#include "ui/workspace/SpreadWorkspace.h"
#include "ui/workspace/ZoomBar.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Each test calls openSpreads and then show, and only then uses the workspace. The members are
// declared in the order they depend on each other: services keeps the session, images and view
// state it is built from, and workspace comes last so that it is destroyed before the services it
// was given.
class SpreadWorkspaceTest : public SessionFixture {
protected:
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    std::unique_ptr<SpreadWorkspace> workspace;

    // Loads the album through the session, as the program does, and runs the event loop for up to
    // ten seconds until the load has finished. The default size matters: the zoom figures in the
    // tests count on a page 12 inches wide and 8 high. A failed ASSERT here leaves only this
    // helper, so the calling test would run on.
    void openSpreads(std::vector<SpreadRef> spreads, const std::string& size = "12x8")
    {
        Album album;
        album.settings = albumSettings();
        album.settings.size = size;
        album.spreads = SpreadList(std::move(spreads));
        const QFuture<void> loading = session.project().loadAlbum(album, QStringLiteral("proj_zoom"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return loading.isFinished(); }, 10000));
    }

    // Replaces the workspace with a new one and waits until its window is exposed, since the fit
    // depends on the size the workspace really has. With another default size, the expected fit of
    // 1.14 would no longer hold.
    void show(QSize size = {1000, 700})
    {
        workspace = std::make_unique<SpreadWorkspace>(services);
        workspace->resize(size);
        workspace->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(workspace.get()));
    }

    // Looks a control up by its object name. A wrong name or a wrong type gives a null pointer,
    // and the callers use the result at once, so renaming a control in the zoom bar must be
    // followed here.
    template <typename T>
    T* bar(const char* name) const
    {
        return workspace->zoomBar()->findChild<T*>(QString::fromLatin1(name));
    }
    QString shownPercent() const { return bar<QLabel>("zoomBarPercent")->text(); }
    // Hands the canvas a wheel event directly, so its effect can be read as soon as this returns.
    // The position is in canvas coordinates, not those of the viewport, and delta is the vertical
    // angle, where 120 is one notch of an ordinary wheel.
    void wheel(QPoint at, int delta, Qt::KeyboardModifiers modifiers)
    {
        QWidget* target = workspace->canvas();
        QWheelEvent event(QPointF(at), QPointF(target->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
};

TEST_F(SpreadWorkspaceTest, ZoomBarShowsAndLimitsTheShareOfThePrintedSize)
{
    openSpreads({spread({frameAt("l-1", 0, 0, 100, 100)}, {})});
    show();
    // Fit at 1000 × 700: z = 1.14, a 12-inch page pair at 96 px per inch → 1.14·800 / 2304.
    EXPECT_EQ(shownPercent(), QStringLiteral("40%"));
    // The names are listed from left to right, and each control must start further right than the
    // one before. Starting lastX at -1 lets the first control sit at x = 0.
    const QStringList order{"zoomBarNumbers", "zoomBarNames",  "zoomBarFlip", "zoomBarZoomOut", "zoomBarSlider",
                            "zoomBarPercent", "zoomBarZoomIn", "zoomBarFit",  "zoomBarHint"};
    int lastX = -1;
    for (const QString& name : order) {
        auto* widget = workspace->zoomBar()->findChild<QWidget*>(name);
        ASSERT_TRUE(widget) << name.toStdString();
        EXPECT_GT(widget->x(), lastX) << name.toStdString();
        lastX = widget->x();
    }
    EXPECT_EQ(bar<QPushButton>("zoomBarFit")->toolTip(), QStringLiteral("Fit spread to workspace size"));
    EXPECT_EQ(bar<QSlider>("zoomBarSlider")->accessibleName(), QStringLiteral("Zoom (% of actual print size)"));

    // One click adds ten points to the exact share, not to the rounded label: 912 / 2304 is
    // 0.3958, which becomes 0.4958 and is shown as 50%.
    QTest::mouseClick(bar<QPushButton>("zoomBarZoomIn"), Qt::LeftButton);
    EXPECT_EQ(shownPercent(), QStringLiteral("50%"));
    EXPECT_NEAR(workspace->printShare(), 0.1 + 1.14 * 800 / 2304, 1e-9);
    // The slider counts in percent, so 300 is three times the printed size and gives a zoom of 3 ·
    // 2304 / 800 = 8.64. That is the upper limit, hence the disabled zoom-in button.
    bar<QSlider>("zoomBarSlider")->setValue(300);
    EXPECT_DOUBLE_EQ(workspace->canvas()->zoom(), 3 * 2304 / 800.0);
    EXPECT_FALSE(bar<QPushButton>("zoomBarZoomIn")->isEnabled());
    // A share below the lower limit is raised to 0.1 instead of being refused, and at that limit
    // zooming out is disabled.
    workspace->setPrintShare(0.01);
    EXPECT_EQ(shownPercent(), QStringLiteral("10%"));
    EXPECT_FALSE(bar<QPushButton>("zoomBarZoomOut")->isEnabled());

    // The toggles switch the canvas's badges and say so.
    QTest::mouseClick(bar<QPushButton>("zoomBarNumbers"), Qt::LeftButton);
    EXPECT_FALSE(workspace->canvas()->showsNumbers());
    EXPECT_EQ(bar<QPushButton>("zoomBarNumbers")->text(), QStringLiteral("Off"));
    QTest::mouseClick(bar<QPushButton>("zoomBarNames"), Qt::LeftButton);
    EXPECT_TRUE(workspace->canvas()->showsNames());
}

TEST_F(SpreadWorkspaceTest, ZoomByHandSurvivesResizingUntilFit)
{
    openSpreads({spread({frameAt("l-1", 0, 0, 100, 100)}, {}), spread({}, {}, "s2")});
    show({1000, 700});
    // A share of 1 is a zoom of 2304 / 800 = 2.88, far from any fit at these window sizes, so a
    // fit made by mistake would show in the comparisons below.
    workspace->setPrintShare(1);
    const double byHand = workspace->canvas()->zoom();
    workspace->resize(700, 500);
    // Lets events that the resize has queued run first; otherwise a late change of the zoom could
    // be missed.
    QTest::qWait(0);
    EXPECT_DOUBLE_EQ(workspace->canvas()->zoom(), byHand);
    // Another spread keeps the zoom.
    session.spreadListEdits().selectSpread(1);
    EXPECT_DOUBLE_EQ(workspace->canvas()->zoom(), byHand);

    QTest::mouseClick(bar<QPushButton>("zoomBarFit"), Qt::LeftButton);
    // Width decides here: 610 / 800 is 0.7625, while the height would allow about 1.33. The
    // smaller one, to two decimals, is 0.76.
    EXPECT_DOUBLE_EQ(workspace->canvas()->zoom(), 0.76); // min(610 / 800, 354 / 266.7) rounded
    // After "Fit" the zoom follows the window again, so going back to the first size brings back
    // the first fit.
    workspace->resize(1000, 700);
    QTest::qWait(0);
    EXPECT_DOUBLE_EQ(workspace->canvas()->zoom(), 1.14);
}

TEST_F(SpreadWorkspaceTest, EditorOpeningAfterTheCoverFitsAgain)
{
    AlbumSettings settings = albumSettings();
    auto cover = std::make_shared<Spread>(makeCover(settings));
    openSpreads({cover, spread({frameAt("l-1", 0, 0, 100, 100)}, {})});
    // The cover is entry 0 of the list, so the ordinary spread is selected before the workspace is
    // made and the zoom by hand is set in the spread editor.
    session.spreadListEdits().selectSpread(1);
    show();
    workspace->setPrintShare(2);
    session.spreadListEdits().selectSpread(0);
    // isVisibleTo asks whether the button would show if the bar did, so the result does not depend
    // on the bar itself being on screen.
    EXPECT_FALSE(bar<QPushButton>("zoomBarFlip")->isVisibleTo(workspace->zoomBar()));
    session.spreadListEdits().selectSpread(1);
    EXPECT_TRUE(bar<QPushButton>("zoomBarFlip")->isVisibleTo(workspace->zoomBar()));
    // Passing through the cover drops the zoom by hand, unlike a change between two ordinary
    // spreads, which keeps it.
    EXPECT_DOUBLE_EQ(workspace->canvas()->zoom(), 1.14);
}

TEST_F(SpreadWorkspaceTest, WheelZoomsAboutThePointerAndScrolls)
{
    openSpreads({spread({frameAt("l-1", 0, 0, 100, 100)}, {})});
    show();
    // At 1.5 the drawing is 1.5 · 2304 = 3456 pixels wide, much wider than the workspace, so there
    // is room to scroll. The bar is then set to a third of its range, because at either end it
    // could not move both ways to keep the point under the pointer.
    workspace->setPrintShare(1.5);
    QTest::qWait(0);
    SpreadCanvas* canvas = workspace->canvas();
    QScrollBar* across = workspace->horizontalScrollBar();
    across->setValue(across->maximum() / 3);

    // A point of the drawing under the pointer, as a share of the drawing.
    const QPoint pointer(300, 200);
    // Both the scroll position and the size of the drawing change with the zoom, so the lambda
    // reads them afresh at each call. A share of the drawing, unlike a pixel position, can be
    // compared across zooms.
    auto shareUnder = [&] {
        const QPoint onCanvas = canvas->mapFrom(workspace->viewport(), pointer);
        const QRect drawn = canvas->drawingRect();
        return QPointF(double(onCanvas.x() - drawn.x()) / drawn.width(), double(onCanvas.y() - drawn.y()) / drawn.height());
    };
    const QPointF before = shareUnder();
    // One notch with Ctrl changes the share by five points, from 150% to 155%. The pointer is
    // mapped to the canvas again before the second turn, since the canvas has moved beneath it by
    // then.
    wheel(canvas->mapFrom(workspace->viewport(), pointer), 120, Qt::ControlModifier);
    EXPECT_EQ(shownPercent(), QStringLiteral("155%"));
    const QPointF after = shareUnder();
    const QRect drawn = canvas->drawingRect();
    // The shares are turned back into pixels of the enlarged drawing. One pixel of difference is
    // allowed because scroll bars hold whole numbers.
    EXPECT_NEAR(after.x() * drawn.width(), before.x() * drawn.width(), 1.0);
    EXPECT_NEAR(after.y() * drawn.height(), before.y() * drawn.height(), 1.0);
    wheel(canvas->mapFrom(workspace->viewport(), pointer), -120, Qt::ControlModifier);
    EXPECT_EQ(shownPercent(), QStringLiteral("150%"));

    // Shift + wheel scrolls sideways by the wheel's amount.
    const int x = across->value();
    wheel(QPoint(50, 50), -120, Qt::ShiftModifier);
    EXPECT_EQ(across->value(), x + 100);

    // The middle button drags the view.
    const int y = workspace->verticalScrollBar()->value();
    QWidget* viewport = workspace->viewport();
    QTest::mousePress(canvas, Qt::MiddleButton, {}, QPoint(400, 300));
    // In a move event no button has just changed, so the middle button is passed only among those
    // held down.
    QMouseEvent move(QEvent::MouseMove, QPointF(360, 280), QPointF(canvas->mapToGlobal(QPoint(360, 280))), Qt::NoButton,
                     Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    // The pointer went 40 pixels left and 20 up, so the view scrolls 40 right and 20 down. The 40
    // come on top of the 100 from the Shift + wheel step, which makes x + 140. Downwards the bar
    // may reach its end first, hence the minimum.
    EXPECT_EQ(across->value(), x + 140);
    EXPECT_EQ(workspace->verticalScrollBar()->value(), std::min(y + 20, workspace->verticalScrollBar()->maximum()));
    QTest::mouseRelease(canvas, Qt::MiddleButton, {}, QPoint(360, 280));
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
}

} // namespace
