/*
 * Centres a rectangle of the dialog's frame size on the window's frame and pulls it into the
 * screen's available area before moving the dialog once.
 */
#include "ui/common/WindowCentring.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quillory {

void centreOverWindow(QWidget* dialog, const QWidget* window)
{
    if (!dialog || !window)
        return;
    const QRect frame = window->frameGeometry();
    QRect placed(QPoint(0, 0), dialog->frameGeometry().size());
    placed.moveCenter(frame.center());
    if (const QScreen* screen = window->screen()) {
        const QRect room = screen->availableGeometry();
        // The max keeps the clamp's bounds in order: a dialog larger than the screen is aligned
        // left and top.
        placed.moveLeft(std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() - placed.width() + 1)));
        placed.moveTop(std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() - placed.height() + 1)));
    }
    dialog->move(placed.topLeft());
}

} // namespace quillory
