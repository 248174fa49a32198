#include "files/NativeFile.h"

#include "SystemError.h"

#include <QFile>

#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillory {

NativeFile::~NativeFile() { close(); }

NativeFile::NativeFile(NativeFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

NativeFile NativeFile::open(const QString& path, Mode mode, QString* error)
{
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read: flags |= O_RDONLY; break;
    case Mode::CreateTruncate: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case Mode::CreateNew: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
    case Mode::WriteExisting: flags |= O_WRONLY; break;
    }
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(native.constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (error)
            *error = lastOsErrorText();
        return {};
    }
    return NativeFile(fd);
}

void NativeFile::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

QString NativeFile::writeAll(const char* data, qint64 length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd_, data, static_cast<size_t>(length));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return lastOsErrorText();
        }
        if (written == 0)
            return QStringLiteral("failed to write whole buffer");
        data += written;
        length -= written;
    }
    return {};
}

QString NativeFile::readExact(char* data, qint64 length)
{
    while (length > 0) {
        const ssize_t got = ::read(fd_, data, static_cast<size_t>(length));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return lastOsErrorText();
        }
        if (got == 0)
            return QStringLiteral("failed to fill whole buffer");
        data += got;
        length -= got;
    }
    return {};
}

QString NativeFile::readToEnd(QByteArray& out)
{
    // The size is only a hint: the file may grow or shrink while it is read.
    const auto known = size(nullptr);
    out.clear();
    out.resize(known && *known > 0 && *known < std::uint64_t(std::numeric_limits<qsizetype>::max() / 2)
                   ? qsizetype(*known) + 1
                   : 64 * 1024);
    qsizetype filled = 0;
    for (;;) {
        if (filled == out.size())
            out.resize(out.size() * 2);
        const ssize_t got = ::read(fd_, out.data() + filled, size_t(out.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            out.clear();
            return lastOsErrorText();
        }
        if (got == 0)
            break;
        filled += got;
    }
    out.truncate(filled);
    return {};
}

std::optional<std::uint64_t> NativeFile::size(QString* error) const
{
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        if (error)
            *error = lastOsErrorText();
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

QString NativeFile::sync()
{
    return ::fsync(fd_) == 0 ? QString() : lastOsErrorText();
}

QString readWholeFile(const QString& path, QByteArray& out)
{
    QString error;
    NativeFile file = NativeFile::open(path, NativeFile::Mode::Read, &error);
    if (!file.isOpen())
        return error;
    return file.readToEnd(out);
}

QString writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QString error;
    NativeFile file = NativeFile::open(path, NativeFile::Mode::CreateTruncate, &error);
    if (!file.isOpen())
        return error;
    return file.writeAll(bytes.constData(), bytes.size());
}

bool pathExists(const QString& path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

} // namespace quillory
