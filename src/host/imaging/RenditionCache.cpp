/*
 * Serves renditions of a file from a disk cache and makes them on a miss. The source's resolved
 * path, length and modification time are hashed with the two maxima into a key, and the key names
 * the entry, so a changed source simply leads to another name. A hit returns the stored record
 * without opening the source. A miss maps the source, makes the record, writes it under a
 * temporary name and renames it into place. Nothing here removes older entries.
 */
#include "imaging/RenditionCache.h"

#include "files/MappedFile.h"
#include "files/NativeFile.h"
#include "files/SystemPath.h"
#include "imaging/Rendition.h"
#include "imaging/RenditionService.h"
#include "imaging/SipHash.h"
#include "SystemError.h"

#include <QFile>
#include <QLoggingCategory>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace quillory::imaging {

namespace {

Q_LOGGING_CATEGORY(lcRenditions, "quillory.renditions")

const char CacheVersion[] = "renditions-v3"; // v3: photos with their own colour profile shown in sRGB

// Resolves symbolic links and relative parts, so different spellings of one path share an entry. A
// path that cannot be resolved comes back unchanged, and readStamp() then reports the error if the
// file cannot be reached. The buffer from realpath is malloc'ed and must be freed here.
QByteArray canonicalPath(const QByteArray& path)
{
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return path;
    QByteArray canonical(resolved);
    std::free(resolved);
    return canonical;
}

bool readStamp(const QByteArray& path, SourceStamp& stamp, QString& error)
{
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        error = lastOsErrorText();
        return false;
    }
    stamp.length = quint64(info.st_size);
#if defined(__APPLE__)
    const struct timespec modified = info.st_mtimespec;
#else
    const struct timespec modified = info.st_mtim;
#endif
    // Seconds and nanoseconds become one count: 2 s and 5 ns give 2,000,000,005. Negative seconds
    // are caught before the cast, which would turn them into a huge unsigned number.
    stamp.modifiedNanos = modified.tv_sec < 0 ? 0 : quint64(modified.tv_sec) * 1'000'000'000ULL + quint64(modified.tv_nsec);
    return true;
}

} // namespace

quint64 renditionCacheKey(const SourceStamp& source, quint32 thumbMax, quint32 displayMax)
{
    SipHasher13 hasher;
    const unsigned char separator = 0xff;
    // The size less one leaves out the terminating zero. The order and width of these writes
    // define the key, so altering any of them makes existing entries unreachable.
    hasher.write(CacheVersion, sizeof CacheVersion - 1);
    hasher.write(&separator, 1);
    hasher.write(source.canonicalPath.constData(), size_t(source.canonicalPath.size()));
    hasher.write(&separator, 1);
    hasher.writeLittleEndian<quint64>(source.length);
    hasher.writeLittleEndian<quint64>(source.modifiedNanos); // low half of the 128-bit count
    hasher.writeLittleEndian<quint64>(0);                    // high half
    hasher.writeLittleEndian<quint32>(thumbMax);
    hasher.writeLittleEndian<quint32>(displayMax);
    return hasher.finish();
}

QString renditionEntryName(quint64 key)
{
    // Padded with zeros to 16 digits: key 255 becomes "00000000000000ff.bin".
    return QStringLiteral("%1.bin").arg(key, 16, 16, QLatin1Char('0'));
}

QString renditionTemporaryName(quint64 key)
{
    // The process id separates processes and the counter separates calls within one. Relaxed order
    // is enough, because only the uniqueness of the number matters and no other data is published
    // through it.
    static std::atomic<quint64> counter{0};
    return QStringLiteral("%1.%2-%3.tmp")
        .arg(key, 16, 16, QLatin1Char('0'))
        .arg(qint64(::getpid()))
        .arg(counter.fetch_add(1, std::memory_order_relaxed));
}

RenditionResult importRenditionsFromPath(const QString& path, quint32 thumbMax, quint32 displayMax, const QString& cacheFolder)
{
    RenditionResult result;
    const auto givenPath = systemPath(path, &result.error);
    if (!givenPath)
        return result;
    SourceStamp stamp;
    stamp.canonicalPath = canonicalPath(*givenPath);
    if (!readStamp(stamp.canonicalPath, stamp, result.error))
        return result;

    const quint64 key = renditionCacheKey(stamp, thumbMax, displayMax);
    const QByteArray folder = systemPath(cacheFolder).value_or(QByteArray());
    const QByteArray entryPath = folder + '/' + renditionEntryName(key).toUtf8();

    // An entry is served only when it is a whole record: a torn or truncated write, or one
    // of 24 bytes or fewer, is made again.
    QByteArray cached;
    // Any read error counts as a miss, so an unreadable entry leads to a fresh rendition and not
    // to a failed request.
    if (readWholeFile(pathFromSystem(entryPath), cached).isEmpty() && cached.size() > 24 && isCompleteRendition(cached)) {
        result.bytes = std::move(cached);
        return result;
    }

    {
        // The mapping lasts only for this block. The finished record is held in its own buffer by
        // the time the cache is written.
        const MappedFile source = MappedFile::open(pathFromSystem(stamp.canonicalPath), &result.error);
        if (!result.ok())
            return result;
        result = makeRendition(source.bytes(), thumbMax, displayMax, stamp.canonicalPath);
        if (!result.ok())
            return result;
    }
    if (result.truncated) {
        qCWarning(lcRenditions).noquote() << "The image file" << path
                                          << "ends early; its renditions show only the part that arrived";
        // Not kept: an entry could not tell a later request that the file is damaged.
        return result;
    }

    std::error_code created;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(std::filesystem::path(folder.toStdString()), created);
    if (created) {
        result.bytes.clear();
        result.error = osErrorText(created.value());
        return result;
    }
    const QByteArray temporaryPath = folder + '/' + renditionTemporaryName(key).toUtf8();
    // Written under the temporary name first, so a reader of the entry's name never meets a
    // half-written file.
    const QString writeError = writeWholeFile(pathFromSystem(temporaryPath), result.bytes);
    if (!writeError.isEmpty()) {
        ::unlink(temporaryPath.constData());
        result.bytes.clear();
        result.error = writeError;
        return result;
    }
    // The rename replaces an existing entry in one step; of two requests for one key, the later
    // rename wins. If it fails, only the cache entry is lost and the caller still gets the record.
    if (::rename(temporaryPath.constData(), entryPath.constData()) != 0)
        ::unlink(temporaryPath.constData());
    return result;
}

} // namespace quillory::imaging
