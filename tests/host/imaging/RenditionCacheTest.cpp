/*
 * Checks the on-disk cache behind importRenditionsFromPath, first its keys and file names, then
 * whole imports. The fixture gives each test its own temporary folder with one 640 x 480 JPEG and
 * a path for the cache. The tests import the photo, then list, read or overwrite the entry files
 * directly and import again, comparing the returned bytes with those on disk. The key is made from
 * path, length, modification time and both maxima, so a change to one of them leads to a second
 * entry and leaves the first in place.
 */
#include "imaging/Rendition.h"
#include "imaging/RenditionCache.h"
#include "imaging/RenditionService.h"

#include "imaging/ImagingFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

using namespace quillory::imaging;
using namespace quillory::imaging::testing;

// The literal key pins the hashed byte layout. Changing the order or width of a field would change
// the keys, and entries already on disk would no longer be found.
TEST(RenditionCacheTest, KeyIsSipHashOfTheListedFields)
{
    SourceStamp stamp{QByteArray("/photos/a.jpg"), 123456, 1700000000123456789ULL};
    // The bytes "renditions-v3" FF "/photos/a.jpg" FF, u64 length, u128 time, u32 maxima.
    EXPECT_EQ(renditionCacheKey(stamp, 400, 0), 0x6e537b124f639f72ULL);
    EXPECT_EQ(renditionEntryName(0x6e537b124f639f72ULL), QStringLiteral("6e537b124f639f72.bin"));
    EXPECT_EQ(renditionEntryName(0xabcULL), QStringLiteral("0000000000000abc.bin"));

    // Each variation differs from the base stamp or maxima in one respect, down to a single
    // nanosecond. The swapped maxima 0 and 400 must differ too, so it matters which maximum a
    // number belongs to.
    const quint64 base = renditionCacheKey(stamp, 400, 0);
    SourceStamp moved = stamp;
    moved.canonicalPath = "/photos/b.jpg";
    SourceStamp longer = stamp;
    longer.length += 1;
    SourceStamp touched = stamp;
    touched.modifiedNanos += 1;
    EXPECT_NE(renditionCacheKey(moved, 400, 0), base);
    EXPECT_NE(renditionCacheKey(longer, 400, 0), base);
    EXPECT_NE(renditionCacheKey(touched, 400, 0), base);
    EXPECT_NE(renditionCacheKey(stamp, 401, 0), base);
    EXPECT_NE(renditionCacheKey(stamp, 400, 1), base);
    EXPECT_NE(renditionCacheKey(stamp, 0, 400), base);

    // The process id keeps two processes from sharing a temporary file, and the part after it
    // differs between calls, which does the same for two writers of one key within a process.
    const QString first = renditionTemporaryName(0xabcULL);
    EXPECT_TRUE(first.startsWith(QStringLiteral("0000000000000abc.%1-").arg(::getpid())));
    EXPECT_TRUE(first.endsWith(QStringLiteral(".tmp")));
    EXPECT_NE(renditionTemporaryName(0xabcULL), first);
}

namespace {

class RenditionCacheFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        photo = dir.filePath(QStringLiteral("photo one.jpg"));
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(cameraJpeg(photoLikeImage(640, 480)));
        file.close();
        // Neither of the two folders in this path exists yet, so the first import has to create
        // both.
        cache = dir.filePath(QStringLiteral("cache/photo-renditions"));
    }

    QStringList entries(const QString& filter = QStringLiteral("*")) const
    {
        return QDir(cache).entryList({filter}, QDir::Files, QDir::Name);
    }

    // A file that can't be opened reads as empty, which makes the caller's comparison with real
    // record bytes fail.
    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The file is closed when the function returns, so the bytes are written out before the next
    // import looks at them. A failed ASSERT leaves only this helper; the calling test goes on.
    static void overwrite(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir dir;
    QString photo;
    QString cache;
};

} // namespace

TEST_F(RenditionCacheFiles, SecondImportIsServedFromTheEntry)
{
    const RenditionResult first = importRenditionsFromPath(photo, 100, 0, cache);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    EXPECT_EQ(readRenditionHeader(first.bytes)->width, 100u);
    const QStringList written = entries();
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{16}\\.bin$")).match(written[0]).hasMatch());
    EXPECT_EQ(readAll(cache + '/' + written[0]), first.bytes);

    // Replace the entry by another whole record: the import must answer it untouched.
    RenditionHeader header;
    // A 7 x 5 record is nothing this photo could give at a maximum of 100, yet its lengths agree
    // with its size. Getting it back therefore proves that the entry was read and not made again.
    header.width = 7;
    header.height = 5;
    const QByteArray planted = packRendition(header, "thumbnail", QByteArray());
    overwrite(cache + '/' + written[0], planted);
    const RenditionResult second = importRenditionsFromPath(photo, 100, 0, cache);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second.bytes, planted);

    // Other maxima are another entry.
    ASSERT_TRUE(importRenditionsFromPath(photo, 100, 300, cache).ok());
    EXPECT_EQ(entries().size(), 2);
}

TEST_F(RenditionCacheFiles, TouchedFileGetsANewEntry)
{
    ASSERT_TRUE(importRenditionsFromPath(photo, 100, 0, cache).ok());
    // Sets access and modification time to a whole second in the year 2033. Content and length
    // stay as they were, so the time alone has to lead to the new key.
    const struct utimbuf later {
        2'000'000'000, 2'000'000'000
    };
    ASSERT_EQ(::utime(QFile::encodeName(photo).constData(), &later), 0);
    ASSERT_TRUE(importRenditionsFromPath(photo, 100, 0, cache).ok());
    EXPECT_EQ(entries().size(), 2);
}

TEST_F(RenditionCacheFiles, ShortOrInconsistentEntriesAreRebuilt)
{
    const RenditionResult made = importRenditionsFromPath(photo, 100, 200, cache);
    ASSERT_TRUE(made.ok());
    const QString entry = cache + '/' + entries()[0];

    // A header takes 25 bytes, so a cut to 24 misses it by one. The half record and the one with
    // trailing bytes have a readable header, and only the comparison of its lengths with the file
    // size gives them away.
    const QByteArray damaged[] = {
        made.bytes.left(20), // cut inside the header
        made.bytes.left(24),
        made.bytes.left(made.bytes.size() / 2), // header promises more than is there
        made.bytes + "trailing",                // or less
        QByteArray(),
    };
    for (const QByteArray& bytes : damaged) {
        overwrite(entry, bytes);
        const RenditionResult again = importRenditionsFromPath(photo, 100, 200, cache);
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(again.bytes, made.bytes) << "entry of " << bytes.size() << " bytes";
        // The rebuilt record must also replace the damaged file, otherwise every later import
        // would have to decode the photo again.
        EXPECT_EQ(readAll(entry), made.bytes);
    }
    EXPECT_TRUE(entries(QStringLiteral("*.tmp")).isEmpty());
}

TEST_F(RenditionCacheFiles, ConcurrentRequestsForOneKeyLeaveOneWholeEntry)
{
    // The sixteen zeros are only a call count, as the lambda ignores its argument. blockingMapped
    // spreads the calls over the thread pool and returns when all are done, so the folder is at
    // rest when it is listed.
    QList<int> requests(16);
    const QList<RenditionResult> results =
        QtConcurrent::blockingMapped(requests, [this](int) { return importRenditionsFromPath(photo, 120, 480, cache); });
    for (const RenditionResult& result : results) {
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.bytes, results[0].bytes);
    }
    ASSERT_EQ(entries().size(), 1); // and no temporary file left behind
    EXPECT_EQ(readAll(cache + '/' + entries()[0]), results[0].bytes);
}

TEST_F(RenditionCacheFiles, FileSystemFailuresAreOsErrorTexts)
{
    const RenditionResult missing = importRenditionsFromPath(dir.filePath(QStringLiteral("nope.jpg")), 100, 0, cache);
    EXPECT_EQ(missing.error, QStringLiteral("No such file or directory (os error 2)"));
    EXPECT_TRUE(missing.bytes.isEmpty());

    const RenditionResult folder = importRenditionsFromPath(dir.path(), 100, 0, cache);
    EXPECT_EQ(folder.error, QStringLiteral("Is a directory (os error 21)"));

    // A file where the cache folder should be: the rendition is dropped.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    overwrite(blocked, "x");
    // Error 20 is ENOTDIR, since the path leads through a regular file. The photo itself can be
    // decoded, but failing to store the record fails the whole import.
    const RenditionResult unwritable = importRenditionsFromPath(photo, 100, 0, blocked + QStringLiteral("/renditions"));
    EXPECT_TRUE(unwritable.error.endsWith(QStringLiteral("(os error 20)"))) << unwritable.error.toStdString();
    EXPECT_TRUE(unwritable.bytes.isEmpty());

    // A file that is not an image: the decoder's text, nothing cached.
    const QString text = dir.filePath(QStringLiteral("notes.jpg"));
    overwrite(text, "just some words");
    const RenditionResult undecodable = importRenditionsFromPath(text, 100, 0, cache);
    EXPECT_FALSE(undecodable.ok());
    // The missing file and the folder above used this cache path too, so the empty list covers
    // them as well.
    EXPECT_TRUE(entries().isEmpty());
}
