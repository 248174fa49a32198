#include "files/MappedFile.h"

#include "files/NativeFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <utility>

namespace quillory {

MappedFile::~MappedFile()
{
    release();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr))
    , mappedLength_(std::exchange(other.mappedLength_, 0))
    , read_(std::move(other.read_))
{
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    if (this != &other) {
        release();
        mapped_ = std::exchange(other.mapped_, nullptr);
        mappedLength_ = std::exchange(other.mappedLength_, 0);
        read_ = std::move(other.read_);
    }
    return *this;
}

void MappedFile::release()
{
    if (mapped_)
        ::munmap(mapped_, size_t(mappedLength_));
    mapped_ = nullptr;
    mappedLength_ = 0;
}

MappedFile MappedFile::open(const QString& path, QString* error)
{
    MappedFile file;
    if (error)
        error->clear();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0
            && quint64(info.st_size) <= quint64(std::numeric_limits<qsizetype>::max())) {
            int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
            flags |= MAP_POPULATE;  // one call maps every page instead of a fault per page
#endif
            void* mapped = ::mmap(nullptr, size_t(info.st_size), PROT_READ, flags, fd, 0);
            if (mapped != MAP_FAILED) {
                file.mapped_ = mapped;
                file.mappedLength_ = qsizetype(info.st_size);
            }
        }
        ::close(fd);
        if (file.mapped_)
            return file;
    }
    // Empty files, pipes, devices and anything the system will not map are read; a file
    // that cannot be opened fails here with the system's own text.
    const QString readError = readWholeFile(path, file.read_);
    if (error)
        *error = readError;
    return file;
}

QByteArray MappedFile::bytes() const
{
    if (mapped_)
        return QByteArray::fromRawData(static_cast<const char*>(mapped_), mappedLength_);
    return read_;
}

} // namespace quillory
