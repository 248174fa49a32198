#pragma once
// The user's region code, from the locale used for date and time formatting completed with
// its likely script and region ("en" gives "US", "de" gives "DE").

#include <QString>

namespace quillory {

// `localeName` such as "fr-CA", "de_DE.UTF-8" or "en"; "US" when nothing can be told.
QString regionOfLocale(const QString& localeName);
// The region of this user's time-formatting locale.
QString userRegion();

} // namespace quillory
