/*
 * Wraps a POSIX file descriptor that is closed when its owner is destroyed, and turns failed
 * system calls into error text. An empty string means success in the methods that return text; the
 * ones that return an optional fill the caller's error string instead. Reads and writes move the
 * descriptor's single file position, which remaining() and readToEnd() start from. The free
 * functions at the end open a file, make one transfer and let the destructor close it.
 */
#include "files/NativeFile.h"

#include "SystemError.h"
#include "files/SystemPath.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillory {

NativeFile::~NativeFile()
{
    close();
}

// The source gives up its descriptor by going back to -1; otherwise both objects would close the
// same number, which might by then belong to another file.
NativeFile::NativeFile(NativeFile&& other) noexcept
    : fd_(other.fd_)
{
    other.fd_ = -1;
}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept
{
    if (this != &other) {
        // The descriptor held so far is closed first, since overwriting fd_ would leak it.
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

NativeFile NativeFile::open(const QString& path, Mode mode, QString* error)
{
    // Keeps the descriptor from leaking into programs this process starts.
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read:
        flags |= O_RDONLY;
        break;
    case Mode::CreateTruncate:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case Mode::CreateNew:
        // With O_EXCL the system checks for the name and creates the file in one step, so two
        // creators cannot both succeed.
        flags |= O_WRONLY | O_CREAT | O_EXCL;
        break;
    case Mode::WriteExisting:
        flags |= O_WRONLY;
        break;
    }
    const auto native = systemPath(path, error);
    if (!native)
        return {};
    // Opening a FIFO for reading would wait for a writer: reads open without waiting and
    // then take regular files only.
    if (mode == Mode::Read)
        flags |= O_NONBLOCK;
    int fd;
    do {
        // A signal can interrupt the open, which is then simply repeated. The 0666 matters only
        // when a file is created, and the process umask reduces it.
        fd = ::open(native->constData(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (error)
            *error = lastOsErrorText();
        return {};
    }
    // From here the object owns the descriptor, so the early returns below close it.
    NativeFile file(fd);
    if (mode == Mode::Read) {
        struct stat info {};
        // Asks about the open descriptor rather than the path, so the answer concerns the file
        // that was really opened even if the name has since changed hands.
        if (::fstat(fd, &info) != 0) {
            if (error)
                *error = lastOsErrorText();
            return {};
        }
        if (!S_ISREG(info.st_mode)) {
            if (error)
                *error = S_ISDIR(info.st_mode) ? osErrorText(EISDIR) : QStringLiteral("not a regular file");
            return {};
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    return file;
}

void NativeFile::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

// The system may take fewer bytes than offered. If 4 of 10 are taken, the pointer moves on by 4
// and the next round offers the remaining 6. A length of zero succeeds without a system call.
QString NativeFile::writeAll(const char* data, qint64 length)
{
    while (length > 0) {
        const ssize_t written = ::write(fd_, data, static_cast<size_t>(length));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return lastOsErrorText();
        }
        // Without this exit, a system that keeps taking nothing would hold the loop forever.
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
        // Zero bytes means the end of the file came before the buffer was full, which is an error
        // here but not in readUpTo.
        if (got == 0)
            return QStringLiteral("failed to fill whole buffer");
        data += got;
        length -= got;
    }
    return {};
}

QString NativeFile::readToEnd(QByteArray& out)
{
    out.clear();
    QString error;
    const auto rest = remaining(&error);
    if (!rest)
        return error;
    // Never more than the size the handle reported: a file that grows while it is read gives
    // what it held when it was measured.
    return *rest > 0 ? readUpTo(*rest, out) : QString();
}

// A file of 100 bytes at position 30 has 70 left. A position at or past the end gives 0 instead of
// wrapping round in the unsigned subtraction, and a failed lseek counts as position 0.
std::optional<std::uint64_t> NativeFile::remaining(QString* error) const
{
    const auto total = size(error);
    if (!total)
        return std::nullopt;
    const off_t position = ::lseek(fd_, 0, SEEK_CUR);
    const std::uint64_t from = position > 0 ? std::uint64_t(position) : 0;
    return *total > from ? *total - from : 0;
}

void NativeFile::skipToEnd()
{
    ::lseek(fd_, 0, SEEK_END);
}

QString NativeFile::readUpTo(std::uint64_t length, QByteArray& out)
{
    out.clear();
    // Half the largest size is the limit so that doubling the buffer below cannot overflow.
    if (length > std::uint64_t(std::numeric_limits<qsizetype>::max() / 2))
        return osErrorText(EFBIG);
    // The buffer grows as bytes arrive, so a length the file cannot give costs nothing.
    constexpr qsizetype kFirstStep = 1 << 20;
    const auto wanted = qsizetype(length);
    qsizetype filled = 0;
    while (filled < wanted) {
        // For 3 MiB wanted, the buffer becomes 1, 2 and then 3 MiB, each step taken only once the
        // previous space is full.
        if (filled == out.size())
            out.resize(std::min(wanted, std::max(kFirstStep, out.size() * 2)));
        const ssize_t got = ::read(fd_, out.data() + filled, size_t(out.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // A failed read leaves no partial data in the output, though the file position has
            // already moved.
            out.clear();
            return lastOsErrorText();
        }
        if (got == 0)
            break;
        filled += got;
    }
    // Drops the space that was reserved but not filled when the file ended early.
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
    // This is the whole file's size, whatever the current position.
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

// The old contents go as soon as the file opens, so a failed write leaves a partial file. The
// bytes are not flushed to the device here.
QString writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QString error;
    NativeFile file = NativeFile::open(path, NativeFile::Mode::CreateTruncate, &error);
    if (!file.isOpen())
        return error;
    return file.writeAll(bytes.constData(), bytes.size());
}

// False also covers a path that cannot be queried, for instance for lack of permission on a parent
// folder, and one that systemPath refuses.
bool pathExists(const QString& path)
{
    struct stat info {};
    const auto native = systemPath(path);
    return native && !native->isEmpty() && ::stat(native->constData(), &info) == 0;
}

} // namespace quillory
