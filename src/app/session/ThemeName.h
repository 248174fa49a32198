#pragma once
// The two interface themes and how they are kept in the preferences.

#include <QString>

namespace quillory {

enum class ThemeName { Light, Dark };

namespace theme {
// Anything but "dark" is the light theme.
inline ThemeName fromPreference(const QString& stored)
{
    return stored == QLatin1String("dark") ? ThemeName::Dark : ThemeName::Light;
}
inline QString preferenceValue(ThemeName name)
{
    return name == ThemeName::Dark ? QStringLiteral("dark") : QStringLiteral("light");
}
} // namespace theme

} // namespace quillory
