/*
 * Works out where settings, store and cache live from a single folder string: empty means the
 * platform's folders, anything else puts all three under it. The command line is asked first, then
 * the environment. The result is kept in one process-wide object that setCurrent overwrites
 * without a lock, so it has to be set before other threads read it.
 */
#include "Profile.h"

#include "AppInfo.h"

#include <QDir>
#include <QStandardPaths>

namespace quillory {

namespace {
Profile& currentProfile()
{
    static Profile profile;
    return profile;
}

QString ensureFolder(const QString& path)
{
    QDir().mkpath(path);
    return path;
}
} // namespace

Profile Profile::fromArguments(QStringList& arguments)
{
    QString folder;
    // Index 0 is the program itself. Only the first match is taken and removed; a --profile with
    // nothing after it stays in the list and leaves the choice to the environment.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--profile") && i + 1 < arguments.size()) {
            folder = arguments[i + 1];
            arguments.remove(i, 2);
            break;
        }
        if (argument.startsWith(QLatin1String("--profile="))) {
            // 10 is the length of "--profile=". The text is copied out before the removal, after
            // which the reference argument must not be used.
            folder = argument.mid(10);
            arguments.remove(i);
            break;
        }
    }
    if (folder.isEmpty())
        folder = qEnvironmentVariable("QUILLORY_PROFILE");
    return fromFolder(folder);
}

Profile Profile::fromFolder(const QString& folder)
{
    Profile profile;
    // Emptiness is tested first because an empty QDir path means the working directory. The
    // absolute path keeps the profile in place if the working directory changes later.
    if (!folder.isEmpty())
        profile.folder_ = QDir(folder).absolutePath();
    return profile;
}

const Profile& Profile::current()
{
    return currentProfile();
}
void Profile::setCurrent(const Profile& profile)
{
    currentProfile() = profile;
}

QString Profile::settingsFile() const
{
    const QString base = isIsolated() ? folder_ : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return ensureFolder(base) + QStringLiteral("/settings.ini");
}

QString Profile::storeFile() const
{
    const QString base = isIsolated() ? folder_ : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return ensureFolder(base) + QStringLiteral("/albumkeep.sqlite");
}

QString Profile::cacheRoot() const
{
    // Not created here: the rendition cache makes its folder before its first write.
    if (isIsolated())
        return folder_ + QStringLiteral("/cache/") + appinfo::applicationId();
    // The platform's per-user cache folder plus the application identifier.
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/') + appinfo::applicationId();
}

} // namespace quillory
