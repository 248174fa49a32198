/*
 * Saves a file by writing to a hidden temporary neighbour and renaming it over the destination at
 * the end. begin() must succeed first, then write() may be called repeatedly, and finish() or
 * abandon() ends the save. Both of those close file_, and the destructor abandons a save whose
 * file is still open.
 */
#include "files/ProtectedSave.h"

#include "SystemError.h"
#include "files/SystemPath.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace quillory {

namespace {
// Together with the process id this gives each attempt its own name, even when several saves run
// at once.
std::atomic<int> temporaryCounter{0};

// The paths here were checked when the save began.
QByteArray native(const QString& path)
{
    return systemPath(path).value_or(QByteArray());
}

void removeFile(const QString& path)
{
    ::unlink(native(path).constData());
}
} // namespace

std::unique_ptr<ProtectedSave> ProtectedSave::begin(const QString& destination, QString* error)
{
    std::unique_ptr<ProtectedSave> save(new ProtectedSave);
    save->destination_ = destination;

    // The destination must be writable now, as when it would be written directly; a missing
    // one is created empty.
    const bool existed = pathExists(destination);
    {
        // The inner block closes this handle before the temporary file is made; it only proves
        // that writing is allowed.
        NativeFile probe =
            NativeFile::open(destination, existed ? NativeFile::Mode::WriteExisting : NativeFile::Mode::CreateTruncate, error);
        if (!probe.isOpen())
            return nullptr;
    }
    save->createdDestination_ = !existed;

    const QFileInfo info(destination);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "/a/book", process 812 and counter 0 this is "/a/.book.812-0.saving". Staying in the
        // same folder keeps both names on one file system, which rename needs.
        save->temporary_ = info.absolutePath()
                           + QStringLiteral("/.%1.%2-%3.saving")
                                 .arg(info.fileName())
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(temporaryCounter.fetch_add(1));
        QString openError;
        save->file_ = NativeFile::open(save->temporary_, NativeFile::Mode::CreateNew, &openError);
        if (save->file_.isOpen())
            break;
        // If the name exists, the failure was probably a clash and the next number is tried.
        // Otherwise the folder itself refuses new files, and trying again would not help.
        if (!pathExists(save->temporary_)) {
            if (error)
                *error = openError;
            if (save->createdDestination_)
                removeFile(destination);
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
    // The mask keeps the permission, set-id and sticky bits and drops the file type bits that
    // st_mode also holds.
    if (existed && ::stat(native(destination).constData(), &existing) == 0)
        ::chmod(native(save->temporary_).constData(), existing.st_mode & 07777);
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
    // Only the first failure is remembered, since later ones may merely follow from it. The caller
    // still gets the error of its own call.
    if (writeError_.isEmpty())
        writeError_ = error;
    return error;
}

QString ProtectedSave::finish()
{
    // A missing piece in the middle would corrupt the file, so one failed write rules out the
    // rename even if later writes worked.
    if (!writeError_.isEmpty()) {
        abandon();
        return writeError_;
    }
    // The bytes must reach the device before the rename; otherwise a crash could leave the
    // destination's name on incomplete contents.
    QString error = file_.sync();
    file_.close();
    if (error.isEmpty() && std::rename(native(temporary_).constData(), native(destination_).constData()) != 0)
        error = lastOsErrorText();
    if (!error.isEmpty())
        removeFile(temporary_);
    return error;
}

void ProtectedSave::abandon()
{
    file_.close();
    removeFile(temporary_);
    if (createdDestination_) {
        // Only the empty placeholder made at the start is removed.
        struct stat info {};
        // Any size above zero means something else has filled the file since the save began, so it
        // is left alone.
        if (::stat(native(destination_).constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0)
            removeFile(destination_);
    }
}

} // namespace quillory
