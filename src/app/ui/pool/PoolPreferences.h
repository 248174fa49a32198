#pragma once
// The photo pool's stored panel settings: the number of thumbnail columns ("poolCols", 1 to 4,
// default 2) and the panel width ("poolWidth", 200 to 600 pixels, default 280). Any other
// stored value reads as the default.

namespace quillory {

class Preferences;

namespace poolprefs {

inline constexpr int kMinColumns = 1;
inline constexpr int kMaxColumns = 4;
inline constexpr int kDefaultColumns = 2;
inline constexpr int kMinWidth = 200;
inline constexpr int kMaxWidth = 600;
inline constexpr int kDefaultWidth = 280;

int columns(const Preferences& preferences);
void storeColumns(Preferences& preferences, int columns);
int width(const Preferences& preferences);
void storeWidth(Preferences& preferences, int width);

} // namespace poolprefs
} // namespace quillory
