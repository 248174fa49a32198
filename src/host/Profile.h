#pragma once
// Where saved state lives. With a profile folder (`--profile DIR` or QUILLORY_PROFILE) the
// settings, the project store and the rendition cache all live under it; otherwise the
// platform's usual per-user folders are used.

#include <QString>
#include <QStringList>

namespace quillory {

class Profile {
public:
    // Takes the folder from "--profile DIR" / "--profile=DIR" in `arguments`, else from the
    // QUILLORY_PROFILE environment variable; removes the option from `arguments`.
    static Profile fromArguments(QStringList& arguments);
    static Profile fromFolder(const QString& folder);

    // The profile of this process, set once at start.
    static const Profile& current();
    static void setCurrent(const Profile& profile);

    bool isIsolated() const { return !folder_.isEmpty(); }
    QString folder() const { return folder_; }
    QString settingsFile() const;
    QString storeFile() const; // albumkeep.sqlite
    QString cacheRoot() const; // parent of "photo-renditions"

private:
    QString folder_;
};

} // namespace quillory
