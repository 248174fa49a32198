/*
 * Packs the arguments of each host call into a JSON object, or into headers when the body is raw
 * bytes, and sends them over the bus under a fixed command name. Calls that go through binary()
 * check the answer inside the future, so a host error or an answer of another kind arrives as a
 * PipelineError. Calls that go through now() block the calling thread and hand the result back
 * unchecked. pickPhotos and fileVersions pass on the bus's own future, so their callers have to
 * test isError themselves.
 */
#include "session/HostCalls.h"

#include "imaging/RenditionService.h"
#include "session/PipelineError.h"

namespace quillory {

RenditionAnswer renditionAnswerOf(const BusResult& result)
{
    // Only the presence of the header counts. Its value is not read, so even a header saying
    // "false" would mark the answer damaged.
    return RenditionAnswer{result.bytes, result.header(QString::fromLatin1(imaging::TruncatedHeader)).has_value()};
}

QFuture<BusResult> HostCalls::binary(const QString& command, BusPayload payload, BusHeaders headers) const
{
    return bus_.invoke(command, std::move(payload), std::move(headers)).then([](const BusResult& result) {
        // The error is tested before the kind so that the host's own text reaches the caller
        // instead of the general "expected a binary answer". Throwing here fails the returned
        // future, and value continuations chained to it are skipped.
        if (result.isError())
            throw PipelineError(result.error);
        if (result.kind != BusResult::Kind::Bytes)
            throw PipelineError(QStringLiteral("expected a binary answer"));
        return result;
    });
}

BusResult HostCalls::now(const QString& command, BusPayload payload, BusHeaders headers) const
{
    // Blocks until the host has answered, so a call from the GUI thread would freeze the window
    // for that long.
    return bus_.invoke(command, std::move(payload), std::move(headers)).result();
}

QFuture<RenditionAnswer> HostCalls::importRenditions(const QString& path, RenditionLimits limits) const
{
    Json args = Json::object();
    args["path"] = path.toStdString();
    args["thumbMax"] = limits.thumbMax;
    args["displayMax"] = limits.displayMax;
    return binary(QStringLiteral("import_renditions"), BusPayload::json(std::move(args))).then(&renditionAnswerOf);
}

QFuture<RenditionAnswer> HostCalls::importRenditionsFromBytes(QByteArray body, RenditionLimits limits) const
{
    // The image fills the whole body, so the limits travel beside it as decimal text: a thumbMax
    // of 400 is sent as "400".
    const BusHeaders headers{{QStringLiteral("x-thumb-max"), QByteArray::number(limits.thumbMax)},
                             {QStringLiteral("x-display-max"), QByteArray::number(limits.displayMax)}};
    return binary(QStringLiteral("import_renditions_from_bytes"), BusPayload::bytes(std::move(body)), headers)
        .then(&renditionAnswerOf);
}

QFuture<QByteArray> HostCalls::readFileBytes(const QString& path) const
{
    Json args = Json::object();
    args["path"] = path.toStdString();
    return binary(QStringLiteral("read_file_bytes"), BusPayload::json(std::move(args))).then([](const BusResult& result) {
        return result.bytes;
    });
}

BusResult HostCalls::readFileBytesNow(const QString& path) const
{
    Json args = Json::object();
    args["path"] = path.toStdString();
    return now(QStringLiteral("read_file_bytes"), BusPayload::json(std::move(args)));
}

QFuture<BusResult> HostCalls::pickPhotos() const
{
    return bus_.invoke(QStringLiteral("pick_photos"));
}

QFuture<BusResult> HostCalls::fileVersions(const std::vector<std::string>& paths) const
{
    Json args = Json::object();
    // Created before the loop so that an empty list is still sent as an empty array and the key is
    // never missing.
    args["paths"] = Json::array();
    for (const std::string& path : paths)
        args["paths"].push_back(path);
    return bus_.invoke(QStringLiteral("file_versions"), BusPayload::json(std::move(args)));
}

BusResult HostCalls::beginImageExport(Json startHint) const
{
    Json begin = Json::object();
    begin["startHint"] = std::move(startHint);
    return now(QStringLiteral("begin_image_export"), BusPayload::json(std::move(begin)));
}

BusResult HostCalls::exportConflicts(const QStringList& names) const
{
    Json asked = Json::object();
    asked["names"] = Json::array();
    for (const QString& name : names)
        asked["names"].push_back(name.toStdString());
    return now(QStringLiteral("export_conflicts"), BusPayload::json(std::move(asked)));
}

BusResult HostCalls::writeImageFile(QByteArray bytes, const QString& name, bool overwrite) const
{
    // The body is the image itself, so the name goes in a header as UTF-8 bytes and the flag as
    // the word "true" or "false".
    return now(QStringLiteral("write_image_file"), BusPayload::bytes(std::move(bytes)),
               {{QStringLiteral("x-filename"), name.toUtf8()},
                {QStringLiteral("x-overwrite"), overwrite ? QByteArray("true") : QByteArray("false")}});
}

void HostCalls::endImageExport() const
{
    // Waits so that the host has dealt with the command before the caller goes on; the answer is
    // not looked at.
    bus_.invoke(QStringLiteral("end_image_export")).waitForFinished();
}

BusResult HostCalls::beginPdfSave(const QString& defaultName) const
{
    Json begin = Json::object();
    begin["defaultName"] = defaultName.toStdString();
    return now(QStringLiteral("begin_pdf_save"), BusPayload::json(std::move(begin)));
}

BusResult HostCalls::writeChunk(QByteArray bytes) const
{
    return now(QStringLiteral("write_chunk"), BusPayload::bytes(std::move(bytes)));
}

BusResult HostCalls::endSave() const
{
    return now(QStringLiteral("end_save"));
}

void HostCalls::abandonSave() const
{
    bus_.invoke(QStringLiteral("abandon_save")).waitForFinished();
}

} // namespace quillory
