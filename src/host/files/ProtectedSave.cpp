#include "files/ProtectedSave.h"

#include "SystemError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace quillory {

namespace {
std::atomic<int> temporaryCounter{0};
} // namespace

std::unique_ptr<ProtectedSave> ProtectedSave::begin(const QString& destination, QString* error)
{
    std::unique_ptr<ProtectedSave> save(new ProtectedSave);
    save->destination_ = destination;

    // The destination must be writable now, as when it would be written directly; a missing
    // one is created empty.
    const bool existed = pathExists(destination);
    {
        NativeFile probe = NativeFile::open(destination, existed ? NativeFile::Mode::WriteExisting : NativeFile::Mode::CreateTruncate, error);
        if (!probe.isOpen())
            return nullptr;
    }
    save->createdDestination_ = !existed;

    const QFileInfo info(destination);
    for (int attempt = 0; attempt < 100; ++attempt) {
        save->temporary_ = info.absolutePath() + QStringLiteral("/.%1.%2-%3.saving")
                                                     .arg(info.fileName())
                                                     .arg(QCoreApplication::applicationPid())
                                                     .arg(temporaryCounter.fetch_add(1));
        QString openError;
        save->file_ = NativeFile::open(save->temporary_, NativeFile::Mode::CreateNew, &openError);
        if (save->file_.isOpen())
            break;
        if (!pathExists(save->temporary_)) {
            if (error)
                *error = openError;
            if (save->createdDestination_)
                QFile::remove(destination);
            return nullptr;
        }
    }
    if (!save->file_.isOpen()) {
        if (error)
            *error = osErrorText(EEXIST);
        return nullptr;
    }
    // Keep the permissions of a file being replaced.
    struct stat existing {};
    if (existed && ::stat(QFile::encodeName(destination).constData(), &existing) == 0)
        ::chmod(QFile::encodeName(save->temporary_).constData(), existing.st_mode & 07777);
    return save;
}

ProtectedSave::~ProtectedSave()
{
    if (file_.isOpen())
        abandon();
}

QString ProtectedSave::write(const char* data, qint64 length)
{
    QString error = file_.writeAll(data, length);
    if (writeError_.isEmpty())
        writeError_ = error;
    return error;
}

QString ProtectedSave::finish()
{
    if (!writeError_.isEmpty()) {
        abandon();
        return writeError_;
    }
    QString error = file_.sync();
    file_.close();
    if (error.isEmpty() && std::rename(QFile::encodeName(temporary_).constData(), QFile::encodeName(destination_).constData()) != 0)
        error = lastOsErrorText();
    if (!error.isEmpty())
        QFile::remove(temporary_);
    return error;
}

void ProtectedSave::abandon()
{
    file_.close();
    QFile::remove(temporary_);
    if (createdDestination_) {
        // Only the empty placeholder made at the start is removed.
        const QFileInfo info(destination_);
        if (info.exists() && info.size() == 0)
            QFile::remove(destination_);
    }
}

} // namespace quillory
