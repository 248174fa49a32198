#pragma once
// Typed calls from the application to the host. Both live in one process but speak through
// the command bus, whose command names, payloads and error texts are the contract of
// `quillory-cli invoke` and of the tests; this facade names each route, so a call can be
// followed from its caller to its command. The asynchronous calls fail their future with a
// PipelineError carrying the host's text; the blocking ones, made from worker threads, give
// the host's answer as it is and leave what an error means to the caller.

#include "bus/CommandBus.h"
#include "document/Json.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace quillory {

// The longest side of each copy a rendition call makes; 0 makes no display copy.
struct RenditionLimits {
    int thumbMax = 0;
    int displayMax = 0;
};

// The host's answer to a rendition call: the record, and whether the image data ended early
// (its answer header), in which case the copies show only the part that was read.
struct RenditionAnswer {
    QByteArray record;
    bool damaged = false;
};
RenditionAnswer renditionAnswerOf(const BusResult& result);

class HostCalls {
public:
    explicit HostCalls(CommandBus& bus)
        : bus_(bus)
    {
    }

    // ---- Renditions and file bytes ----------------------------------------------------------
    // The copies of the image file at `path` ("import_renditions").
    QFuture<RenditionAnswer> importRenditions(const QString& path, RenditionLimits limits) const;
    // The copies of an image file's bytes, which the host keeps a copy of
    // ("import_renditions_from_bytes").
    QFuture<RenditionAnswer> importRenditionsFromBytes(QByteArray body, RenditionLimits limits) const;
    // The whole file ("read_file_bytes").
    QFuture<QByteArray> readFileBytes(const QString& path) const;
    // The same, waited for: the host's answer as it is.
    BusResult readFileBytesNow(const QString& path) const;

    // ---- Files the user picks, files on disk --------------------------------------------------
    // The photos chosen in the system's file dialog ("pick_photos"); the host's answer.
    QFuture<BusResult> pickPhotos() const;
    // Each existing path's modification time and size ("file_versions"); the host's answer.
    QFuture<BusResult> fileVersions(const std::vector<std::string>& paths) const;

    // ---- Export files, waited for ------------------------------------------------------------
    // Asks for the folder of an image export, starting at `startHint` ("begin_image_export");
    // true when one was chosen.
    BusResult beginImageExport(Json startHint) const;
    // Which of `names` are in the chosen folder already ("export_conflicts").
    BusResult exportConflicts(const QStringList& names) const;
    // One file of the image export ("write_image_file").
    BusResult writeImageFile(QByteArray bytes, const QString& name, bool overwrite) const;
    // Ends the image export ("end_image_export"); its own failure is ignored.
    void endImageExport() const;
    // Asks where the PDF goes, offering `defaultName` ("begin_pdf_save"); the chosen path.
    BusResult beginPdfSave(const QString& defaultName) const;
    // The next bytes of the file being saved ("write_chunk").
    BusResult writeChunk(QByteArray bytes) const;
    // Finishes the file being saved ("end_save").
    BusResult endSave() const;
    // Drops the file being saved ("abandon_save"); its own failure is ignored.
    void abandonSave() const;

private:
    QFuture<BusResult> binary(const QString& command, BusPayload payload, BusHeaders headers = {}) const;
    BusResult now(const QString& command, BusPayload payload = {}, BusHeaders headers = {}) const;

    CommandBus& bus_;
};

} // namespace quillory
