/*
 * Reads and writes the two panel settings as decimal text in Preferences, with the range check
 * made on reading.
 */
#include "ui/pool/PoolPreferences.h"

#include "session/Preferences.h"

namespace quillory::poolprefs {

namespace {

const QString kColumnsKey = QStringLiteral("poolCols");
const QString kWidthKey = QStringLiteral("poolWidth");

// The stored whole number when it lies in [low, high], else `fallback`.
int storedInRange(const Preferences& preferences, const QString& key, int low, int high, int fallback)
{
    const std::optional<QString> text = preferences.value(key);
    if (!text)
        return fallback;
    bool ok = false;
    const int value = text->trimmed().toInt(&ok);
    // An out-of-range number is not clamped: a stored column count of "7" reads as 2, not 4. Text
    // that is not a whole number also fails here, while spaces around a number are accepted.
    return ok && value >= low && value <= high ? value : fallback;
}

} // namespace

int columns(const Preferences& preferences)
{
    return storedInRange(preferences, kColumnsKey, kMinColumns, kMaxColumns, kDefaultColumns);
}

void storeColumns(Preferences& preferences, int columns)
{
    // Written as given; a value outside the range would be stored but read back as the default.
    preferences.setValue(kColumnsKey, QString::number(columns));
}

int width(const Preferences& preferences)
{
    return storedInRange(preferences, kWidthKey, kMinWidth, kMaxWidth, kDefaultWidth);
}

void storeWidth(Preferences& preferences, int width)
{
    preferences.setValue(kWidthKey, QString::number(width));
}

} // namespace quillory::poolprefs
