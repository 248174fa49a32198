#pragma once
// The light and dark palettes and the application style sheet generated from them. Screens
// use only the named roles, never literal colours.

#include "session/ThemeName.h"

#include <QColor>
#include <QPalette>
#include <QString>

namespace quillory {

enum class PaletteRole {
    BgPrimary,
    BgSecondary,
    BgTertiary,
    BorderColor,
    TextPrimary,
    TextSecondary,
    TextMuted,
    Accent,
    AccentHover,
    AccentLight,
    Success,
    Danger,
};

namespace theme {

inline constexpr int kRadiusPx = 8;
inline constexpr int kTransitionMs = 250;

QColor color(ThemeName name, PaletteRole role);
// The widget palette of the theme: what unstyled widgets (the file dialogs among them) draw
// with, so text and ground always come from the same theme.
QPalette palette(ThemeName name);
// The style sheet template with every role of the palette filled in.
QString styleSheet(ThemeName name);
// Loads the bundled interface and title typefaces; answers how many faces loaded.
int loadBundledFonts();
// The interface typeface.
QString interfaceFamily();

} // namespace theme
} // namespace quillory
