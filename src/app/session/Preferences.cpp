/*
 * Stores preferences as strings in an INI file, telling a missing key from an empty value.
 */
#include "session/Preferences.h"

namespace quillory {

Preferences::Preferences(const QString& settingsFile)
    : settings_(std::make_unique<QSettings>(settingsFile, QSettings::IniFormat))
{
}

std::optional<QString> Preferences::value(const QString& key) const
{
    const QVariant stored = settings_->value(key);
    if (!stored.isValid())
        return std::nullopt;
    return stored.toString();
}

void Preferences::setValue(const QString& key, const QString& value)
{
    settings_->setValue(key, value);
    // Writes the change out at once instead of waiting for QSettings' own later write.
    settings_->sync();
}

} // namespace quillory
