/*
 * Answers dialogs from a queue filled beforehand, without showing anything. The four dialog
 * methods describe their request and pass it to next(), which records it and takes the front
 * answer. One mutex guards the queue, the record and the shutdown flag, so answers may be added
 * from another thread than the one asking.
 */
#include "bus/ScriptedDialogs.h"

namespace quillory {

void ScriptedDialogs::answer(QStringList paths)
{
    QMutexLocker lock(&mutex_);
    answers_.push_back(std::move(paths));
}

void ScriptedDialogs::clearAnswers()
{
    QMutexLocker lock(&mutex_);
    answers_.clear();
}

void ScriptedDialogs::shutDown()
{
    QMutexLocker lock(&mutex_);
    shutDown_ = true;
}

QList<ScriptedDialogs::Shown> ScriptedDialogs::shown() const
{
    QMutexLocker lock(&mutex_);
    return shown_;
}

QStringList ScriptedDialogs::next(Shown shown)
{
    QMutexLocker lock(&mutex_);
    // Recorded before the cancel check, so dialogs that end up cancelled appear in shown() too.
    shown_.append(std::move(shown));
    // After shutdown, answers still queued stay there untaken.
    if (shutDown_ || answers_.empty())
        return {};
    QStringList paths = answers_.front();
    answers_.pop_front();
    return paths;
}

std::optional<QString> ScriptedDialogs::saveFile(const QString& proposedName, const FileTypeFilter& filter,
                                                 const QString& defaultExtension)
{
    QStringList paths = next({QStringLiteral("save"), proposedName, {}, filter});
    if (paths.isEmpty())
        return std::nullopt;
    // A save dialog adds the default extension to a name typed without one.
    QString path = paths.first();
    // Only the last part is searched for a dot: with "album" as the extension, "/a.b/cover"
    // becomes "/a.b/cover.album", while "/a.b/cover.v2" stays as it is.
    const QString name = path.section(QLatin1Char('/'), -1);
    if (!defaultExtension.isEmpty() && !name.contains(QLatin1Char('.')))
        path += QLatin1Char('.') + defaultExtension;
    return path;
}

std::optional<QString> ScriptedDialogs::openFile(const FileTypeFilter& filter)
{
    QStringList paths = next({QStringLiteral("open"), {}, {}, filter});
    if (paths.isEmpty())
        return std::nullopt;
    // Further paths of the same answer are dropped, not kept for the next dialog.
    return paths.first();
}

QStringList ScriptedDialogs::openFiles(const FileTypeFilter& filter)
{
    return next({QStringLiteral("openMany"), {}, {}, filter});
}

std::optional<QString> ScriptedDialogs::chooseFolder(const QString& startFolder)
{
    QStringList paths = next({QStringLiteral("folder"), {}, startFolder, {}});
    if (paths.isEmpty())
        return std::nullopt;
    return paths.first();
}

} // namespace quillory
