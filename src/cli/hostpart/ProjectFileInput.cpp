/*
 * Opens a project file and feeds it to the codec in the exact pieces it asks for. The size is read
 * at opening because the codec needs it beside the reader. readAlbumFile does the whole path and
 * turns each failure into one printable text.
 */
#include "ProjectFileInput.h"

namespace quillory::cli {

// The reader captures this object's address, so take it only once the input is where it will stay,
// and do not move or destroy the input while the reader is in use.
ProjectFileReader ProjectFileInput::reader()
{
    return [this](std::uint64_t n) -> Bytes {
        std::vector<std::uint8_t> bytes(n);
        const QString failure = file.readExact(reinterpret_cast<char*>(bytes.data()), qint64(n));
        if (!failure.isEmpty())
            throw ProjectFileError(kInvalidProjectFileText);
        return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    };
}

QString projectFileFailure(const QString& text, const QString& path, const QString& reason)
{
    const QString failure = text + QStringLiteral(": ") + path;
    return reason.isEmpty() ? failure : failure + QStringLiteral(": ") + reason;
}

std::optional<ProjectFileInput> openProjectFile(const QString& path, QString& error)
{
    ProjectFileInput input;
    input.file = NativeFile::open(path, NativeFile::Mode::Read, &error);
    // A file that opens but whose size cannot be read counts as a failed opening, with the reason
    // in error.
    const auto size = input.file.isOpen() ? input.file.size(&error) : std::nullopt;
    if (!size)
        return std::nullopt;
    input.size = *size;
    return input;
}

std::optional<Album> readAlbumFile(const QString& path, QString& error)
{
    std::optional<ProjectFileInput> input = openProjectFile(path, error);
    if (!input) {
        error = projectFileFailure(QString::fromLatin1(kInvalidProjectFileText), path, error);
        return std::nullopt;
    }
    try {
        ProjectFileContents contents = readProjectFile(input->reader(), input->size);
        return Album{std::move(contents.settings), std::move(contents.photos), std::move(contents.spreads)};
    } catch (const ProjectFileError& failure) {
        error = projectFileFailure(QString::fromUtf8(failure.what()), path);
        return std::nullopt;
    }
}

} // namespace quillory::cli
