#pragma once
// A whole regular file's bytes, read in place: the file is mapped into memory rather than
// copied, so a large photo costs no fresh memory of its own. Folders, pipes and devices are
// refused as NativeFile refuses them. The bytes stay valid for the object's lifetime.
//
// A mapping reflects the file as it changes: a file cut short by another program while it
// is mapped makes reads past its new end fault, so map only files that are read at once.

#include <QByteArray>
#include <QString>

namespace quillory {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps or reads `path`; the system error text on failure, as readWholeFile words it.
    static MappedFile open(const QString& path, QString* error);

    // The file's bytes without a copy; valid while this object lives.
    QByteArray bytes() const;

private:
    void release();

    void* mapped_ = nullptr;
    qsizetype mappedLength_ = 0;
    QByteArray read_; // the bytes of a file that could not be mapped
};

} // namespace quillory
