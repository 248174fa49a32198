/*
 * Turns the URLs of a drop into import files, in the order of the drop.
 */
#include "ui/common/DroppedFiles.h"

#include <QFileInfo>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUrl>

namespace quillory {

QList<PhotoFile> droppedFiles(const QMimeData& data)
{
    static const QMimeDatabase types;
    QList<PhotoFile> files;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        // False for folders and for paths that do not exist, so a dropped folder is skipped, not
        // searched.
        if (!info.isFile())
            continue;
        PhotoFile file;
        file.name = info.fileName();
        file.path = info.absoluteFilePath();
        file.size = double(info.size());
        file.type = types.mimeTypeForFile(info, QMimeDatabase::MatchExtension).name();
        files.append(std::move(file));
    }
    return files;
}

} // namespace quillory
