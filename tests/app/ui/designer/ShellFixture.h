#pragma once
// The window over a session with fake persistence, with helpers to find controls and type.

#include "support/SessionFixture.h"
#include "ui/window/MainWindow.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoImages.h"
#include "ui/designer/DesignerScreen.h"

#include <QLineEdit>
#include <QPushButton>

namespace quillory::testing {

class ShellFixture : public SessionFixture {
protected:
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    MainWindow window{services};

    void SetUp() override
    {
        // The shell alone: its slots keep their stand-ins, whatever views the window puts there.
        window.setDesignerFactory([](ScreenServices& s, QWidget* parent) { return new DesignerScreen(s, parent); });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // An album open, with the tips already seen unless told otherwise.
    void openAlbum(bool tipsSeen = true)
    {
        if (tipsSeen)
            preferences.setValue(prefkeys::kTipsSeen, QStringLiteral("1"));
        session.project().startProject(albumSettings());
    }

    DesignerScreen* designer() const { return qobject_cast<DesignerScreen*>(window.designerScreen()); }

    template <class T = QWidget>
    T* find(const QString& objectName) const
    {
        return window.findChild<T*>(objectName);
    }

    QPushButton* button(const QString& objectName) const { return find<QPushButton>(objectName); }

    void click(const QString& objectName)
    {
        QPushButton* b = button(objectName);
        ASSERT_NE(b, nullptr) << objectName.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

} // namespace quillory::testing
