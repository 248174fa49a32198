#pragma once
// A .album project file opened for the tool's commands: its size and a reader that gives the
// codec exactly the bytes it asks for.

#include "document/Album.h"
#include "document/ProjectFile.h"
#include "files/NativeFile.h"

#include <QString>

#include <optional>

namespace quillory::cli {

struct ProjectFileInput {
    NativeFile file;
    std::uint64_t size = 0;
    // Reads from `file`; a short read throws ProjectFileError("Invalid project file").
    ProjectFileReader reader();
};

// A project file's failure as the tool prints it, naming the file:
// "Invalid project file: Trip.album: No such file or directory (os error 2)", or
// "Not a AlbumKeep project file: Trip.album" when there is no system reason.
QString projectFileFailure(const QString& text, const QString& path, const QString& reason = {});

// None, with the system's error text, when the file cannot be opened.
std::optional<ProjectFileInput> openProjectFile(const QString& path, QString& error);

// The album of a project file; none, with the error to print, when it cannot be read.
std::optional<Album> readAlbumFile(const QString& path, QString& error);

} // namespace quillory::cli
