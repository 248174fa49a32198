/*
 * Walks the given roots in order and returns the program path from the first matching folder that
 * really contains it. Names are converted between the system's bytes and QString at each system
 * call.
 */
#include "files/PhotoshopSearch.h"

#include "files/NativeFile.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

namespace quillory {

std::optional<QString> findPhotoshop(const QStringList& roots)
{
    static const QString prefix = QStringLiteral("Adobe Photoshop");
    for (const QString& root : roots) {
        // Listing order as the file system gives it, without sorting.
        DIR* listing = ::opendir(QFile::encodeName(root).constData());
        // A root that is missing or unreadable is passed over, so one bad entry does not end the
        // search.
        if (!listing)
            continue;
        std::optional<QString> found;
        while (dirent* entry = ::readdir(listing)) {
            const QString name = QFile::decodeName(entry->d_name);
            if (name.size() < prefix.size() || !name.startsWith(prefix))
                continue;
            const QString folder = QDir(root).filePath(name);
            struct stat info {};
            // stat follows links, so a link to a folder counts, while a plain file with a matching
            // name does not.
            if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
                continue;
#if defined(Q_OS_MACOS)
            // On macOS the folder holds the application bundle of the same name.
            const QString program = QDir(folder).filePath(name + QStringLiteral(".app"));
#else
            const QString program = QDir(folder).filePath(QStringLiteral("Photoshop.exe"));
#endif
            // A matching folder without the program, such as one left with other content, does not
            // stop the listing.
            if (pathExists(program)) {
                found = program;
                // Leaves the loop instead of returning, so that the listing is closed first.
                break;
            }
        }
        ::closedir(listing);
        if (found)
            return found;
    }
    return std::nullopt;
}

} // namespace quillory
