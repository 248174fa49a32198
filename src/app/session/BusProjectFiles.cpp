/*
 * Saves and opens project files by sending named commands over the bus and waiting for each answer
 * on a pool thread. A save first learns the length of every original, writes the header that
 * announces them, then streams each photo's original and thumbnail in album order. An open hands
 * the parser a function that fetches bytes on demand. Errors surface as StoreError through the
 * returned future, and a transfer under way is ended on the error paths too.
 */
#include "session/BusProjectFiles.h"

#include "session/HostCalls.h"
#include "session/OriginalsRelink.h"
#include "document/ProjectFile.h"
#include "bus/CommandBus.h"

#include <QDateTime>
#include <QtConcurrent>

#include <memory>

namespace quillory {

namespace {

// The answer of a command, waited for on this worker thread; a failure becomes StoreError.
BusResult call(CommandBus& bus, const QString& name, BusPayload payload = {})
{
    // Blocks the calling thread until the answer is there, so commands sent this way run strictly
    // one after another.
    BusResult result = bus.invoke(name, std::move(payload)).result();
    if (result.isError())
        throw StoreError(result.error);
    return result;
}

QByteArray unownedBytes(const Bytes& bytes)
{
    // The array points into the vector without copying it, so the Bytes must stay alive while the
    // array is in use. In save they do, because writeChunk returns only after the answer.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size()));
}

// Sizes of the originals on disk, for photos that have a path and no bytes in memory; a file
// that is missing or unreadable gives 0 (the photo is saved without its original).
std::vector<std::uint64_t> diskSizes(CommandBus& bus, const Album& album)
{
    std::vector<std::string> paths;
    for (const auto& photo : album.photos)
        if (!photo->file && photo->path)
            paths.push_back(*photo->path);
    std::map<std::string, std::uint64_t> sizes;
    if (!paths.empty()) {
        const BusResult result = HostCalls(bus).fileVersions(paths).result();
        // A failed query is not thrown: the map stays empty and the photos that depend on it get
        // length 0.
        if (!result.isError() && result.json.is_array())
            for (const Json& version : result.json)
                if (version.is_object() && version.value("path", Json()).is_string()
                    && version.value("size", Json()).is_number_unsigned())
                    sizes[version["path"].get<std::string>()] = version["size"].get<std::uint64_t>();
    }
    // One entry per photo in album order, which save relies on when it walks both by index. A
    // photo with 5 bytes in memory, one with a 9 byte file and one with neither give {5, 9, 0}.
    std::vector<std::uint64_t> fullLens;
    for (const auto& photo : album.photos) {
        if (photo->file)
            fullLens.push_back(photo->file->size());
        else if (photo->path && sizes.count(*photo->path))
            fullLens.push_back(sizes[*photo->path]);
        else
            fullLens.push_back(0);
    }
    return fullLens;
}

void writeChunk(CommandBus& bus, const QByteArray& body)
{
    call(bus, QStringLiteral("write_chunk"), BusPayload::bytes(body));
}

FileSaveOutcome save(CommandBus& bus, const Album& album, bool light, const QString& baseName)
{
    // The header needs every original's length before the first byte is written. Lengths come
    // from the files' sizes, and each original is read just before it is written, so a save
    // never holds more than one original in memory.
    const std::vector<std::uint64_t> fullLens = light ? std::vector<std::uint64_t>() : diskSizes(bus, album);

    Json args = Json::object();
    args["defaultName"] = offeredProjectFileName(baseName.toStdString());
    BusResult chosen;
    try {
        chosen = call(bus, QStringLiteral("begin_save"), BusPayload::json(std::move(args)));
        // Anything but a non-empty string counts as a cancelled dialog; the save ends here with no
        // chunk and no end_save sent.
        if (!chosen.json.is_string() || chosen.json.get<std::string>().empty())
            return FileSaveOutcome{true, {}};
        // The header block is a temporary that lives until the end of this statement, long enough
        // because writeChunk waits.
        writeChunk(bus, unownedBytes(projectFileHeaderBlock(album, fullLens, light, QDateTime::currentMSecsSinceEpoch())));
        std::size_t index = 0;
        for (const auto& photo : album.photos) {
            // A light save has no lengths, so 0 skips every original and only thumbnails follow
            // the header.
            const std::uint64_t fullLen = light ? 0 : fullLens[index];
            ++index;
            if (fullLen > 0 && photo->file) {
                writeChunk(bus, unownedBytes(photo->file));
            } else if (fullLen > 0) {
                // A length above 0 without bytes in memory can only have come from the file's
                // path, so the path is set here.
                Json read = Json::object();
                read["path"] = *photo->path;
                const BusResult original = call(bus, QStringLiteral("read_file_bytes"), BusPayload::json(std::move(read)));
                // The header has already announced fullLen. If it said 100 and only 90 bytes came,
                // a reader would take the next 10 bytes as part of this original and misread
                // everything after it.
                if (std::uint64_t(original.bytes.size()) != fullLen)
                    throw StoreError(
                        QStringLiteral("%1 changed while it was being saved").arg(QString::fromStdString(photo->name)));
                writeChunk(bus, original.bytes);
            }
            if (photo->thumbBlob && !photo->thumbBlob->empty())
                writeChunk(bus, unownedBytes(photo->thumbBlob));
        }
    } catch (...) {
        // The answer is not looked at, so the caller gets the error that stopped the save.
        bus.invoke(QStringLiteral("end_save")).waitForFinished();
        throw;
    }
    // The file is complete only when end_save says so.
    call(bus, QStringLiteral("end_save"));
    return FileSaveOutcome{false, QString::fromStdString(chosen.json.get<std::string>())};
}

// Reads the project file on the read channel `begin` opens: none when its dialog was cancelled.
std::optional<Album> open(CommandBus& bus, const QString& begin, BusPayload beginArgs = {})
{
    // Stands outside the try: when the begin command itself fails, no end_open is sent.
    const BusResult opened = call(bus, begin, std::move(beginArgs));
    if (opened.json.is_null())
        return std::nullopt;
    try {
        // Thrown inside the try so that the catch below still sends end_open.
        if (!opened.json.is_number_unsigned())
            throw StoreError(QString::fromLatin1(kInvalidProjectFileText));
        const ProjectFileReader read = [&bus](std::uint64_t n) -> Bytes {
            Json args = Json::object();
            args["len"] = n;
            const BusResult chunk = call(bus, QStringLiteral("read_chunk"), BusPayload::json(std::move(args)));
            return std::make_shared<const std::vector<std::uint8_t>>(chunk.bytes.begin(), chunk.bytes.end());
        };
        // The reader blocks inside this call, once for each piece the parser asks for, so parsing
        // and transfer share the worker thread.
        ProjectFileContents contents = readProjectFile(read, opened.json.get<std::uint64_t>());
        bus.invoke(QStringLiteral("end_open")).waitForFinished();
        return Album{std::move(contents.settings), std::move(contents.photos), std::move(contents.spreads)};
    } catch (const ProjectFileError& error) {
        // Parser errors are turned into StoreError with their text kept; other exceptions pass
        // through the next handler unchanged.
        bus.invoke(QStringLiteral("end_open")).waitForFinished();
        throw StoreError(QString::fromUtf8(error.what()));
    } catch (...) {
        bus.invoke(QStringLiteral("end_open")).waitForFinished();
        throw;
    }
}

} // namespace

BusProjectFiles::BusProjectFiles(CommandBus& bus)
    : bus_(bus)
{
    // Two jobs can run at once; further ones wait in the pool's queue.
    pool_.setMaxThreadCount(2);
}

BusProjectFiles::~BusProjectFiles()
{
    // Running jobs use this object and its bus, so they must finish before the members go.
    pool_.waitForDone();
}

QFuture<FileSaveOutcome> BusProjectFiles::saveToFile(const Album& album, bool light, const QString& baseName)
{
    // The album is captured by value, since the caller's reference may be gone before the job
    // runs.
    return QtConcurrent::run(&pool_, [this, album, light, baseName] { return save(bus_, album, light, baseName); });
}

QFuture<std::optional<Album>> BusProjectFiles::openFile()
{
    return QtConcurrent::run(&pool_, [this] { return open(bus_, QStringLiteral("begin_open")); });
}

QFuture<Album> BusProjectFiles::openPath(const QString& path)
{
    return QtConcurrent::run(&pool_, [this, path] {
        Json args = Json::object();
        args["path"] = path.toStdString();
        std::optional<Album> album = open(bus_, QStringLiteral("begin_open_path"), BusPayload::json(std::move(args)));
        // The result type has no room for a cancelled dialog, so an empty answer for a named path
        // is reported as an invalid file.
        if (!album)
            throw StoreError(QString::fromLatin1(kInvalidProjectFileText));
        return std::move(*album);
    });
}

QFuture<PhotoList> BusProjectFiles::relinkOnOpen(const PhotoList& photos, std::function<void(int, int)> progress)
{
    // Does not go through pool_, so the destructor's wait does not cover it.
    return relinkOriginals(bus_, photos, std::move(progress));
}

} // namespace quillory
