/*
 * Moves whole files through loops over the system calls, since a single read or write may handle
 * fewer bytes than asked. A small owner holds the descriptor, so early returns close it too. The
 * text of a failed call is fetched before that owner's destructor runs, because its close could
 * change errno.
 */
#include "FileBytes.h"

#include "SystemError.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillory::imaging {

namespace {

// Closes a descriptor on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { closeNow(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Answers false (errno set) when closing reports an error.
    bool closeNow()
    {
        if (fd_ < 0)
            return true;
        const int result = ::close(fd_);
        // Cleared even when close fails, so the destructor cannot close the same number again
        // after another open has been given it.
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

} // namespace

bool readFileBytes(const QByteArray& path, QByteArray& contents, QString& error)
{
    FileDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        error = lastOsErrorText();
        return false;
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        error = lastOsErrorText();
        return false;
    }
    // The size is only a hint: the file may grow or shrink while it is read.
    contents.clear();
    // The extra byte lets the read that finds the end fit without growing: a 100-byte file gets
    // 101, of which 100 are filled before a read answers 0.
    qsizetype capacity = info.st_size > 0 ? qsizetype(info.st_size) + 1 : 64 * 1024;
    contents.resize(capacity);
    qsizetype filled = 0;
    for (;;) {
        // A full buffer must grow first: a read of zero bytes would answer 0 and pass for the end
        // of the file.
        if (filled == contents.size())
            contents.resize(contents.size() * 2);
        const ssize_t got = ::read(file.get(), contents.data() + filled, size_t(contents.size() - filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = lastOsErrorText();
            return false;
        }
        if (got == 0)
            break;
        filled += got;
    }
    contents.truncate(filled);
    return true;
}

bool writeFileBytes(const QByteArray& path, const QByteArray& contents, QString& error)
{
    FileDescriptor file(::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.valid()) {
        error = lastOsErrorText();
        return false;
    }
    qsizetype written = 0;
    while (written < contents.size()) {
        const ssize_t put = ::write(file.get(), contents.constData() + written, size_t(contents.size() - written));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            error = lastOsErrorText();
            return false;
        }
        if (put == 0) {
            error = QStringLiteral("failed to write whole buffer");
            return false;
        }
        written += put;
    }
    // Closed by hand because some write errors surface only here, and the destructor would drop
    // the result.
    if (!file.closeNow()) {
        error = lastOsErrorText();
        return false;
    }
    return true;
}

} // namespace quillory::imaging
