#pragma once
// "Tips & Shortcuts": how to navigate, select, delete and work with the project, with the keys
// of this system. Opened from the header, and by itself the first time an album is open in a
// profile. Closes through its close button, "Got it", Escape or a press beside the card.

#include "ui/designer/WindowOverlay.h"

class QFrame;

namespace quillory {

struct ScreenServices;

class TipsWindow : public WindowOverlay {
    Q_OBJECT
public:
    TipsWindow(ScreenServices& services, QWidget* host);

    // Opens the tips when an album is open and the profile has never shown them; remembers
    // that they were shown.
    void showFirstTimeIfDue();

protected:
    void scrimPressed() override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void close();
    void follow();

    ScreenServices& services_;
    QFrame* card_;
};

} // namespace quillory
