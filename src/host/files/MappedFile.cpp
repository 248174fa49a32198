/*
 * Gives a file's bytes through a private read-only memory mapping, or through an ordinary read
 * when mapping is impossible. The object holds either a mapping or a buffer, and bytes() picks
 * whichever is present. It owns the mapping and unmaps it when destroyed or assigned over.
 */
#include "files/MappedFile.h"

#include "files/NativeFile.h"

#include <sys/mman.h>

#include <limits>
#include <utility>

namespace quillory {

MappedFile::~MappedFile()
{
    release();
}

// The source is left with a null mapping, so its destructor does not unmap the pages this object
// now owns.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr))
    , mappedLength_(std::exchange(other.mappedLength_, 0))
    , read_(std::move(other.read_))
{
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    // Without this test, self-assignment would unmap the pages and then keep nothing.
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
    QString openError;
    NativeFile native = NativeFile::open(path, NativeFile::Mode::Read, &openError);
    // Written on success too, which clears any text the caller's string held before.
    if (error)
        *error = openError;
    if (!native.isOpen())
        return file;
    const auto size = native.size(&openError);
    if (!size) {
        if (error)
            *error = openError;
        return file;
    }
    // mmap rejects a length of zero, and a QByteArray cannot describe more than qsizetype can
    // count.
    if (*size > 0 && *size <= quint64(std::numeric_limits<qsizetype>::max())) {
        int flags = MAP_PRIVATE;
#ifdef MAP_POPULATE
        flags |= MAP_POPULATE; // one call maps every page instead of a fault per page
#endif
        void* mapped = ::mmap(nullptr, size_t(*size), PROT_READ, flags, native.descriptor(), 0);
        if (mapped != MAP_FAILED) {
            file.mapped_ = mapped;
            // The mapping stays valid after the descriptor closes, so native may go out of scope
            // on return.
            file.mappedLength_ = qsizetype(*size);
            return file;
        }
    }
    // Empty files and files the system will not map are read, never past the size measured.
    const QString readError = native.readToEnd(file.read_);
    if (error)
        *error = readError;
    return file;
}

QByteArray MappedFile::bytes() const
{
    // fromRawData neither copies nor owns the pages, so this array and its shared copies must not
    // be used after the object is gone.
    if (mapped_)
        return QByteArray::fromRawData(static_cast<const char*>(mapped_), mappedLength_);
    return read_;
}

} // namespace quillory
