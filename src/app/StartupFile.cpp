/*
 * Picks the first usable file name from the command line and makes it absolute against the working
 * directory; whether the file exists is left unchecked.
 */
#include "StartupFile.h"

#include <QFileInfo>
#include <QUrl>

namespace quillory {

std::optional<QString> projectFileArgument(const QStringList& arguments)
{
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (argument.isEmpty() || (!optionsEnded && argument.startsWith(QLatin1Char('-'))))
            continue;
        QString path = argument;
        if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            // A URL without a local path comes out empty, and the search moves on to the next
            // argument.
            path = QUrl(argument).toLocalFile();
            if (path.isEmpty())
                continue;
        }
        return QFileInfo(path).absoluteFilePath();
    }
    return std::nullopt;
}

} // namespace quillory
