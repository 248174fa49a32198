#pragma once
// Puts a top-level dialog in the middle of the window it belongs to, whatever the window
// manager would choose (frameless dialogs are otherwise placed at the screen's corner by
// some of them).

class QWidget;

namespace quillory {

// Moves `dialog` (sized already) so that its centre is the centre of `window`'s frame; kept
// on the window's screen. Nothing happens without a window.
void centreOverWindow(QWidget* dialog, const QWidget* window);

} // namespace quillory
