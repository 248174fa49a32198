/*
 * Opens a project file and reads it, either in pieces through a reader function or as a whole
 * album. Both open functions report failure as an empty optional; the reader function throws
 * ProjectFileError instead, which readAlbumFile turns into error text.
 */
#include "ProjectFileInput.h"

namespace quillory::cli {

ProjectFileReader ProjectFileInput::reader()
{
    // The function keeps this, so the input must outlive it and must not be moved while it is in
    // use.
    return [this](std::uint64_t n) -> Bytes {
        std::vector<std::uint8_t> bytes(n);
        const QString failure = file.readExact(reinterpret_cast<char*>(bytes.data()), qint64(n));
        if (!failure.isEmpty())
            throw ProjectFileError(kInvalidProjectFileText);
        return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    };
}

std::optional<ProjectFileInput> openProjectFile(const QString& path, QString& error)
{
    ProjectFileInput input;
    input.file = NativeFile::open(path, NativeFile::Mode::Read, &error);
    const auto size = input.file.isOpen() ? input.file.size(&error) : std::nullopt;
    // An unopened file and an unknown size end the same way.
    if (!size)
        return std::nullopt;
    input.size = *size;
    return input;
}

std::optional<Album> readAlbumFile(const QString& path, QString& error)
{
    std::optional<ProjectFileInput> input = openProjectFile(path, error);
    if (!input) {
        error = QStringLiteral("%1: %2").arg(QString::fromLatin1(kInvalidProjectFileText), error);
        return std::nullopt;
    }
    try {
        ProjectFileContents contents = readProjectFile(input->reader(), input->size);
        return Album{std::move(contents.settings), std::move(contents.photos), std::move(contents.spreads)};
    } catch (const ProjectFileError& failure) {
        error = QString::fromUtf8(failure.what());
        return std::nullopt;
    }
}

} // namespace quillory::cli
