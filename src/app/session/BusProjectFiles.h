#pragma once
// Project files through the host's transfer commands: a save streams the header block and
// each photo's bytes as write_chunk bodies between begin_save and end_save; an open reads
// exactly the lengths the file announces with read_chunk between begin_open (or
// begin_open_path for a named file) and end_open.
// Both run on a worker thread so neither the transfer nor the parsing holds up the window;
// the host's dialogs still open on the GUI thread.

#include "session/ProjectFileApi.h"

#include <QThreadPool>

namespace quillory {

class CommandBus;

class BusProjectFiles : public ProjectFileApi {
public:
    explicit BusProjectFiles(CommandBus& bus);
    ~BusProjectFiles() override;

    QFuture<FileSaveOutcome> saveToFile(const Album& album, bool light, const QString& baseName) override;
    QFuture<std::optional<Album>> openFile() override;
    QFuture<Album> openPath(const QString& path) override;
    QFuture<PhotoList> relinkOnOpen(const PhotoList& photos, std::function<void(int, int)> progress) override;

private:
    CommandBus& bus_;
    QThreadPool pool_;
};

} // namespace quillory
