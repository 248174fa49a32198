/*
 * Runs the SQLite project store against real files in temporary folders and checks what is written
 * for a photo, which bytes outlive a deletion, how projects are listed and what remains after
 * damage or a kill. Store calls return futures: wait hands on a result or rethrows an error, and
 * failureOf turns an expected error into text. The kill test starts this same executable as a
 * child process, limited to one test, and passes the database path in an environment variable.
 */
#include "session/SpreadBuilders.h"
#include "session/SqliteProjectStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <random>

using namespace quillory;
using namespace quillory::testing;

namespace {

template <class T>
T wait(QFuture<T> future)
{
    // Waiting this way keeps the event loop running, which a plain blocking wait would not. After
    // 20 seconds the expectation fails.
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20000));
    // Chosen at compile time because a future of void has no result to return. Both branches
    // rethrow an error held by the future.
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

// The failure text of an operation that must fail.
template <class T>
QString failureOf(QFuture<T> future)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20000));
    try {
        // Rethrows the stored error. An operation that succeeds falls through to the empty string,
        // which callers treat as a missing failure.
        future.waitForFinished();
    } catch (const StoreError& error) {
        return error.message();
    }
    return {};
}

Bytes bytesOf(const char* text)
{
    const std::string s(text);
    return std::make_shared<const std::vector<std::uint8_t>>(s.begin(), s.end());
}

// A photo imported from disk: thumbnail, display copy and original all held.
PhotoRef fullPhoto(const std::string& id, std::optional<std::string> path)
{
    auto p = std::make_shared<PoolPhoto>();
    p->id = id;
    p->name = id + ".jpg";
    p->size = 1234;
    p->aspectRatio = 1.5;
    p->path = std::move(path);
    // A real PNG, because the recent list decodes it into a picture. The display copy and original
    // are only stored and compared as bytes, so plain text will do.
    p->thumbBlob = pngBytes(testPicture(8, 6, false));
    p->displayBlob = bytesOf("display");
    p->file = bytesOf("original");
    p->fileType = "image/jpeg";
    return p;
}

Album albumOf(const std::string& name, std::vector<PhotoRef> photos)
{
    Album album;
    album.settings.name = name;
    album.settings.size = "8x8";
    // Taken before the list is moved into the pool below. An empty list has no front element, so
    // the frame is then left without a photo.
    const PhotoRef first = photos.empty() ? nullptr : photos.front();
    album.spreads = SpreadList({spreadOf(SlotList({frameAt("l-1", 0, 0, 100, 100, first)}), SlotList({}))});
    album.photos = PhotoList(std::move(photos));
    return album;
}

QStringList photoKeys(const QString& file)
{
    QStringList keys;
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("inspect"));
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery query(QStringLiteral("SELECT key FROM photos ORDER BY key"), db);
        while (query.next())
            keys << query.value(0).toString();
    }
    // The connection may be removed only after the database and query objects are gone, which is
    // what the inner block is for. Its own name keeps it apart from the store's connection.
    QSqlDatabase::removeDatabase(QStringLiteral("inspect"));
    return keys;
}

class SqliteProjectStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The profile folder does not exist yet, so the store has to create it. The path is built from
    // dir, which must therefore be declared first.
    QString file = dir.filePath("profile/albumkeep.sqlite");
};

TEST_F(SqliteProjectStoreTest, RoundTripKeepsOnlyTheThumbnailOfAPhotoWithAPath)
{
    SqliteProjectStore store(file);
    const auto onDisk = fullPhoto("p1", "/photos/p1.jpg");
    const auto inMemory = fullPhoto("p2", std::nullopt);
    const Album album = albumOf("Trip", {onDisk, inMemory});
    // The last argument lists the photos whose bytes are to be written; the album record names its
    // photos either way.
    const qint64 savedAt = wait(store.saveAlbum("proj_a", album, {onDisk, inMemory}));

    // A photo with a path can be read from disk again, so only p1's thumbnail is stored. For p2
    // these are the only copies: the bare id holds the original, beside the display copy and
    // thumbnail.
    EXPECT_EQ(photoKeys(file), QStringList({"p1.thumb", "p2", "p2.display", "p2.thumb"}));

    const auto stored = wait(store.readProject("proj_a"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->savedAt, savedAt);
    EXPECT_EQ(stored->album.settings.name, "Trip");
    ASSERT_EQ(stored->album.photos.size(), 2u);
    const auto& p1 = *stored->album.photos[0];
    EXPECT_EQ(p1.path, "/photos/p1.jpg");
    EXPECT_FALSE(p1.file);
    EXPECT_FALSE(p1.displayReady);
    EXPECT_FALSE(p1.needsFull);
    EXPECT_EQ(p1.url.path, "/photos/p1.jpg");
    const auto& p2 = *stored->album.photos[1];
    ASSERT_TRUE(p2.file);
    EXPECT_EQ(*p2.file, *inMemory->file);
    EXPECT_EQ(p2.fileType, "image/jpeg");
    EXPECT_TRUE(p2.displayReady);
    // Frames point at the rebuilt pool photos.
    EXPECT_EQ(stored->album.spreads[0]->left[0]->image, stored->album.photos[0]);

    EXPECT_FALSE(wait(store.readProject("proj_missing")));
}

TEST_F(SqliteProjectStoreTest, CollectionKeepsBytesThatAnyRecordNames)
{
    SqliteProjectStore store(file);
    const auto shared = fullPhoto("shared", std::nullopt);
    const auto own = fullPhoto("own", std::nullopt);
    const auto kept = fullPhoto("kept", std::nullopt);
    wait(store.saveAlbum("proj_a", albumOf("A", {shared, own}), {shared, own}));
    // Writes no bytes and relies on those the first project stored for the shared photo. Deleting
    // that project must therefore remove "own" and leave "shared".
    wait(store.saveAlbum("proj_b", albumOf("B", {shared}), {}));
    // Not listed, but its photos are still protected.
    wait(store.saveAlbum("backup", albumOf("C", {kept}), {kept}));

    wait(store.deleteProject("proj_a"));
    EXPECT_EQ(photoKeys(file), QStringList({"kept", "kept.display", "kept.thumb", "shared", "shared.display", "shared.thumb"}));
    const auto recent = wait(store.listRecent());
    ASSERT_EQ(recent.size(), 1);
    EXPECT_EQ(recent[0].key, "proj_b");
    EXPECT_FALSE(recent[0].thumb.isNull());

    wait(store.deleteProject("proj_b"));
    // Deleting the project has already collected its bytes, so another pass finds nothing to
    // remove.
    EXPECT_EQ(wait(store.collectPhotoBytes()), 0);
    EXPECT_EQ(photoKeys(file), QStringList({"kept", "kept.display", "kept.thumb"}));
}

TEST_F(SqliteProjectStoreTest, PhotoWithoutBytesOpensAsAnEmptyFrame)
{
    SqliteProjectStore store(file);
    const auto photo = fullPhoto("gone", std::nullopt);
    // The record names a photo that has neither a path nor stored bytes. Reading still succeeds,
    // and the photo is left out of both pool and frame.
    wait(store.saveAlbum("proj_a", albumOf("A", {photo}), {}));
    const auto stored = wait(store.readProject("proj_a"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->album.photos.size(), 0u);
    EXPECT_FALSE(stored->album.spreads[0]->left[0]->image);
}

TEST_F(SqliteProjectStoreTest, ListsNewestFirstWithDefaults)
{
    SqliteProjectStore store(file);
    EXPECT_TRUE(wait(store.listRecent()).isEmpty());
    Album unnamed = albumOf("", {});
    unnamed.settings.size.reset();
    wait(store.saveAlbum("__autosave__", unnamed, {}));
    // Keeps the two save times apart, since the order of the list depends on them.
    QTest::qWait(5);
    wait(store.saveAlbum("proj_new", albumOf("New", {}), {}));

    const auto recent = wait(store.listRecent());
    ASSERT_EQ(recent.size(), 2);
    EXPECT_EQ(recent[0].key, "proj_new");
    EXPECT_EQ(recent[0].size, QString("8x8"));
    EXPECT_EQ(recent[1].name, "Untitled Album");
    EXPECT_EQ(recent[1].unit, "in");
    EXPECT_FALSE(recent[1].size);
    EXPECT_TRUE(recent[1].thumb.isNull());
}

TEST_F(SqliteProjectStoreTest, FailuresReportTheErrorAndADamagedFileIsMovedAside)
{
    // A store whose folder cannot be made: a file stands where it should be.
    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        // Building the store does not throw here; the failure arrives through the future of each
        // operation.
        SqliteProjectStore locked(dir.filePath("blocked/albumkeep.sqlite"));
        EXPECT_FALSE(failureOf(locked.saveAlbum("proj_a", albumOf("A", {}), {})).isEmpty());
        EXPECT_FALSE(failureOf(locked.listRecent()).isEmpty());
    }

    // A file that is not a database: the operation fails, the next one starts afresh and the
    // damaged file is kept beside it.
    QDir().mkpath(dir.filePath("profile"));
    QFile garbage(file);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(8192, 'x'));
    garbage.close();
    SqliteProjectStore store(file);
    EXPECT_FALSE(failureOf(store.listRecent()).isEmpty());
    wait(store.saveAlbum("proj_a", albumOf("A", {}), {}));
    EXPECT_EQ(wait(store.listRecent()).size(), 1);
    const auto aside = QDir(dir.filePath("profile")).entryList({"albumkeep.sqlite.corrupt-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile moved(dir.filePath("profile/" + aside[0]));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    // The same bytes under the new name show that the damaged file was moved and not rewritten.
    EXPECT_EQ(moved.readAll(), QByteArray(8192, 'x'));
}

// ---- Killed while autosaving ------------------------------------------------------------------

// The child side: autosaves a growing album in a loop and prints the number of each committed
// write. Runs only when started by the test below.
TEST(SqliteProjectStoreChild, AutosavesUntilKilled)
{
    const QString file = qEnvironmentVariable("QUILLORY_STORE_CHILD_FILE");
    // Without the variable this is an ordinary run of the whole suite, which the endless loop
    // below would never let finish.
    if (file.isEmpty())
        GTEST_SKIP() << "started by KilledWhileAutosavingLeavesAWholeRecord";
    SqliteProjectStore store(file);
    // Numbering carries on from the stored record, so numbers keep rising from one child to the
    // next. The first child finds no record and starts from 0.
    const auto previous = wait(store.readProject("__autosave__"));
    int n = previous ? std::stoi(previous->album.settings.name) : 0;
    for (;;) {
        ++n;
        std::vector<PhotoRef> photos;
        // The number of photos follows from n, which is also the album's name: 6 gives seven
        // photos and 7 gives one. The parent can thus tell a whole record from a mixture of two
        // writes.
        for (int i = 0; i < n % 7 + 1; ++i)
            photos.push_back(
                fullPhoto(std::string("p").append(std::to_string(n)).append("_").append(std::to_string(i)), std::nullopt));
        store.saveAlbum("__autosave__", albumOf(std::to_string(n), photos), QList<PhotoRef>(photos.begin(), photos.end()))
            .waitForFinished();
        std::printf("saved %d\n", n);
        // Output to a pipe is buffered, so without this the parent would wait for lines that a
        // kill could then destroy.
        std::fflush(stdout);
    }
}

TEST(SqliteProjectStoreKill, KilledWhileAutosavingLeavesAWholeRecord)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("albumkeep.sqlite");
    // A fixed seed repeats the same delays, though where each kill lands still depends on timing.
    std::mt19937 random(7);
    int lastCommitted = 0;
    for (int round = 0; round < 6; ++round) {
        QProcess child;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUILLORY_STORE_CHILD_FILE", file);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SqliteProjectStoreChild.AutosavesUntilKilled"});
        ASSERT_TRUE(child.waitForStarted());
        // Let it commit a few writes, then kill it at an arbitrary moment.
        QByteArray output;
        // Also stops when the child exits early, so a child that fails to write cannot hang the
        // test.
        while (output.count("saved ") < 3 && child.state() == QProcess::Running) {
            child.waitForReadyRead(5000);
            output += child.readAllStandardOutput();
        }
        QTest::qSleep(static_cast<int>(random() % 15));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        child.waitForFinished();
        // Picks up lines printed between the last read and the kill. Without them the printed
        // number could lag more than one write behind the record.
        output += child.readAllStandardOutput();
        const int at = output.lastIndexOf("saved ");
        ASSERT_GE(at, 0) << output.constData();
        const int printed = output.mid(at + 6).split('\n').first().toInt();
        // The child resumed from the record left by the round before, so whatever it printed must
        // be higher.
        ASSERT_GT(printed, lastCommitted);

        // Opened only after the child has gone, so it reads the file just as the kill left it.
        SqliteProjectStore store(file);
        const auto stored = wait(store.readProject("__autosave__"));
        ASSERT_TRUE(stored);
        const int n = std::stoi(stored->album.settings.name);
        // The last write printed was committed; at most the one after it can be there too.
        EXPECT_TRUE(n == printed || n == printed + 1) << n << " after " << printed;
        EXPECT_EQ(stored->album.photos.size(), static_cast<size_t>(n % 7 + 1));
        EXPECT_EQ(stored->album.spreads[0]->left[0]->image, stored->album.photos[0]);
        // Uses the number in the record and not the printed one, because the next child continues
        // from the record.
        lastCommitted = n;
    }
}

} // namespace
