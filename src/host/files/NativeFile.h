#pragma once
// A file handle with the operating system's own error codes, so failures read
// "<message> (os error N)" and reads and writes follow exact-length rules.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace quillory {

class NativeFile {
public:
    NativeFile() = default;
    ~NativeFile();
    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&& other) noexcept;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    enum class Mode {
        Read,           // must exist
        CreateTruncate, // create or empty
        CreateNew,      // fails when the name exists
        WriteExisting,  // must exist; contents untouched
    };
    // Opens `path`; the error text on failure. Reading takes regular files only: a folder
    // fails with the system's "Is a directory" text, a pipe or device with "not a regular
    // file", and opening never waits for a pipe's writer.
    static NativeFile open(const QString& path, Mode mode, QString* error);

    bool isOpen() const { return fd_ >= 0; }
    void close();

    // Writes every byte, repeating partial and interrupted writes; empty text on success,
    // "failed to write whole buffer" when the system takes no more, else the system text.
    QString writeAll(const char* data, qint64 length);
    // Fills `length` bytes from the current position; "failed to fill whole buffer" at the
    // end of the file. Bytes read before a failure are consumed.
    QString readExact(char* data, qint64 length);
    // Reads from the position to the end the handle reports now.
    QString readToEnd(QByteArray& out);
    // Reads up to `length` bytes, fewer at the end of the file, into a buffer that grows as
    // bytes arrive.
    QString readUpTo(std::uint64_t length, QByteArray& out);
    int descriptor() const { return fd_; }
    std::optional<std::uint64_t> size(QString* error) const;
    // The bytes from the position to the end the handle reports now.
    std::optional<std::uint64_t> remaining(QString* error) const;
    // Moves the position to the end, consuming the rest.
    void skipToEnd();
    // Flushes the written bytes to the device.
    QString sync();

private:
    explicit NativeFile(int fd)
        : fd_(fd)
    {
    }
    int fd_ = -1;
};

// Reads a whole regular file; the error text on failure.
QString readWholeFile(const QString& path, QByteArray& out);
// Creates or empties a file and writes every byte; the system error text on failure.
QString writeWholeFile(const QString& path, const QByteArray& bytes);
// True when a metadata query of the path (links followed) succeeds.
bool pathExists(const QString& path);

} // namespace quillory
