#pragma once
// User preferences (theme, size family, unit, panel sizes, tips shown), kept in the profile.
// A missing or unreadable value reads as none and write failures are ignored, so callers
// always fall back to their defaults.

#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

namespace quillory {

class Preferences {
public:
    explicit Preferences(const QString& settingsFile);

    std::optional<QString> value(const QString& key) const;
    void setValue(const QString& key, const QString& value);

private:
    std::unique_ptr<QSettings> settings_;
};

namespace prefkeys {
inline const QString kDesignerTheme = QStringLiteral("qly_designer_theme");
inline const QString kTipsSeen = QStringLiteral("qly_tips_seen");
inline const QString kAlbumPresetFamily = QStringLiteral("qly_album_preset_family");
inline const QString kAlbumUnit = QStringLiteral("qly_album_unit");
// The lab's ICC profile file albums are printed in when they ask for it.
inline const QString kLabProfile = QStringLiteral("qly_lab_profile");
// The main window's size, position and maximised state.
inline const QString kWindowGeometry = QStringLiteral("qly_window_geometry");
// The id of the spread that was active when a project was last closed, per project key.
inline QString activeSpreadKey(const QString& projectKey)
{
    return QStringLiteral("qly_active_spread_") + projectKey;
}
} // namespace prefkeys

} // namespace quillory
