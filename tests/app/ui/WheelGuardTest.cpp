// The wheel over a panel's controls: drop-down lists, sliders and spin boxes without the focus
// scroll the panel and keep their values; a list scrolls itself, then hands the wheel on.
#include "ui/WheelGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace quillory;

namespace {

class WheelGuardTest : public ::testing::Test {
protected:
    WheelGuardTest()
    {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        combo = new QComboBox;
        combo->addItems({"Default", "Light", "Bold"});
        slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 100);
        slider->setValue(50);
        spin = new QSpinBox;
        spin->setValue(5);
        list = new QListWidget;
        for (int i = 0; i < 40; ++i)
            list->addItem(QStringLiteral("Family %1").arg(i));
        list->setFixedHeight(120);
        layout->addWidget(combo);
        layout->addWidget(slider);
        layout->addWidget(spin);
        layout->addWidget(list);
        layout->addSpacing(2000);
        panel.setWidget(content);
        panel.setWidgetResizable(true);
        panel.resize(300, 400);
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
        panel.verticalScrollBar()->setValue(0);
        // The focus rests on the panel itself, not on the first control.
        content->setFocusPolicy(Qt::StrongFocus);
        content->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([content] { return content->hasFocus(); }));
    }

    // One notch of the wheel at the middle of `widget`: down when `notches` is negative.
    static void wheel(QWidget* widget, int notches = -1)
    {
        const QPoint at = widget->rect().center();
        QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &event);
    }

    int panelScroll() const { return panel.verticalScrollBar()->value(); }

    WheelGuard guard;
    QScrollArea panel;
    QComboBox* combo;
    QSlider* slider;
    QSpinBox* spin;
    QListWidget* list;
};

TEST_F(WheelGuardTest, UnfocusedControlsScrollThePanelAndKeepTheirValues)
{
    struct Case {
        QWidget* target;
        std::function<int()> value;
    };
    const Case cases[] = {
        {combo, [this] { return combo->currentIndex(); }},
        {slider, [this] { return slider->value(); }},
        {spin, [this] { return spin->value(); }},
    };
    for (const Case& c : cases) {
        panel.verticalScrollBar()->setValue(0);
        const int before = c.value();
        // The spin box's wheel lands on its line edit, as the pointer is over the text.
        QWidget* target = c.target == spin ? static_cast<QWidget*>(spin->findChild<QLineEdit*>()) : c.target;
        wheel(target);
        EXPECT_EQ(c.value(), before) << c.target->metaObject()->className();
        EXPECT_GT(panelScroll(), 0) << c.target->metaObject()->className();
        EXPECT_FALSE(c.target->hasFocus()) << "the wheel gives no focus";
        EXPECT_EQ(c.target->focusPolicy(), Qt::StrongFocus);
    }
}

TEST_F(WheelGuardTest, AFocusedControlTakesTheWheel)
{
    combo->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo->hasFocus(); }));
    wheel(combo);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(panelScroll(), 0);
}

TEST_F(WheelGuardTest, AListScrollsItselfThenHandsTheWheelToThePanel)
{
    QScrollBar* own = list->verticalScrollBar();
    ASSERT_GT(own->maximum(), 0);
    wheel(list->viewport());
    EXPECT_GT(own->value(), 0);
    EXPECT_EQ(panelScroll(), 0);

    own->setValue(own->maximum());
    wheel(list->viewport());
    EXPECT_GT(panelScroll(), 0) << "at its end the list hands the wheel on";

    panel.verticalScrollBar()->setValue(0);
    own->setValue(0);
    wheel(list->viewport(), 1);
    EXPECT_EQ(panelScroll(), 0) << "at the top, upwards: the panel is at its top too";
}

} // namespace
