#pragma once
// The colour of the screen pixel under the mouse pointer, as "#rrggbb".

#include <QString>

namespace quillory {

struct ScreenSample {
    QString color;
    QString error; // "Could not locate the pointer", "Could not read the screen", "Could not sample this pixel"
};

// Safe to call from any thread: the screen is read on the GUI thread.
ScreenSample sampleScreenUnderPointer();

// "#" and two lower-case hexadecimal digits each for red, green and blue.
QString colorText(int red, int green, int blue);

} // namespace quillory
