/*
 * Saves and opens album files through a real command bus, with scripted dialogs in place of the
 * user and a temporary directory as the disk. A test queues the dialog's answer first, then calls
 * BusProjectFiles and waits on the returned future while events keep running. Failures come out of
 * that future as a StoreError whose message is compared. The cases cover a full round trip,
 * cancelling, naming, damaged files, a save that fails at its end and the search for originals
 * when an album is opened.
 */
#include "document/BlankSpread.h"
#include "bus/CommandBus.h"
#include "bus/DesktopLauncher.h"
#include "bus/ScriptedDialogs.h"
#include "session/BusProjectFiles.h"
#include "session/OriginalsRelink.h"
#include "session/PhotoPipelineFixture.h"
#include "session/DesignerSession.h"
#include "session/Preferences.h"
#include "support/FakePersistence.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <gtest/gtest.h>

using namespace quillory;

namespace {

// Gives the bus the launcher it requires without starting anything on the machine that runs the
// tests.
class NoDesktop : public DesktopLauncher {
public:
    QString showInFileManager(const QString&) override { return {}; }
    QString startDetached(const QString&, const QStringList&) override { return {}; }
    QString openUrl(const QString&) override { return {}; }
};

// Copies the data into a shared buffer that cannot be changed through its handle, so several
// photos or fields can hold it after the QByteArray is gone.
Bytes bytesOf(const QByteArray& data)
{
    return std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
}

QByteArray jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    QByteArray out;
    // The buffer writes straight into out, so the encoded image is there as soon as save returns.
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return out;
}

class BusProjectFilesTest : public ::testing::Test {
protected:
    // The order of these members matters: the bus takes the dialogs, the desktop and a path inside
    // dir, and files takes the bus. Members are built from top to bottom and destroyed in reverse,
    // so each one outlives what was built from it.
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    NoDesktop desktop;
    CommandBus bus{dialogs, desktop, dir.filePath("cache")};
    BusProjectFiles files{bus};

    template <class T>
    T wait(QFuture<T> future)
    {
        // Waits by running the event loop instead of blocking, since bus commands may be set to
        // run on the main thread. result() then also rethrows an exception held by the future.
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20000));
        return future.result();
    }

    QString failureOf(QFuture<std::optional<Album>> future)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 20000));
        try {
            future.result();
        } catch (const StoreError& error) {
            return error.message();
        }
        // Returned when the open succeeded, so the caller's comparison fails with a readable text.
        // An exception other than StoreError passes through and fails the test.
        return QStringLiteral("<no failure>");
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // Gives the full path, not the bare name. The file is closed when it goes out of scope
        // here, so the bytes are on disk before the caller uses the path.
        return file.fileName();
    }

    PhotoRef photo(const std::string& id, std::optional<QString> path, Bytes thumb = bytesOf("thumb"))
    {
        auto p = std::make_shared<PoolPhoto>();
        p->id = id;
        p->name = id + ".jpg";
        // A filler value that does not follow the length of any bytes held by the photo.
        p->size = 10;
        p->path = path ? std::optional<std::string>(path->toStdString()) : std::nullopt;
        p->thumbBlob = thumb;
        p->thumbUrl.bytes = thumb;
        return p;
    }

    Album album(std::vector<PhotoRef> photos)
    {
        Album a;
        a.settings.name = "Trip";
        a.settings.size = "12x8";
        a.photos = PhotoList(std::move(photos));
        // Comes after the name and size are set, because makeSpreadRef is handed a pointer to
        // these settings.
        a.spreads = SpreadList({makeSpreadRef(&a.settings)});
        return a;
    }
};

} // namespace

TEST_F(BusProjectFilesTest, SaveWithPhotosAndOpenAgain)
{
    const QByteArray original = jpeg(64, 32);
    const QString onDisk = writeFile("a.jpg", original);
    auto held = photo("held", std::nullopt);
    // Casting away const is allowed here because photo() created the object as non-const. This
    // photo has no path, only bytes in memory, next to one with a file on disk and one whose file
    // does not exist.
    std::const_pointer_cast<PoolPhoto>(held)->file = bytesOf("PNG!");
    std::const_pointer_cast<PoolPhoto>(held)->fileType = "image/png";
    const Album a = album({photo("a", onDisk), photo("gone", dir.filePath("gone.jpg")), held});

    // The answer differs from the offered name on purpose: the outcome must report the chosen file
    // without its extension, while the offer is built from the third argument, with spaces and the
    // colon turned into single underscores.
    dialogs.answer({dir.filePath("Summer Trip.album")});
    const FileSaveOutcome saved = wait(files.saveToFile(a, false, QStringLiteral("Summer 2024: Lake")));
    EXPECT_FALSE(saved.cancelled);
    EXPECT_EQ(saved.fileName, QStringLiteral("Summer Trip"));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].proposedName, QStringLiteral("Summer_2024_Lake.album"));

    dialogs.answer({dir.filePath("Summer Trip.album")});
    const std::optional<Album> opened = wait(files.openFile());
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->photos.size(), 3u);
    const PoolPhoto& embedded = *opened->photos[0];
    ASSERT_TRUE(embedded.file);
    // Compares every byte, so an original that was encoded again while saving would fail even if
    // it looked the same.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(embedded.file->data()), qsizetype(embedded.file->size())), original);
    EXPECT_FALSE(embedded.needsFull);
    EXPECT_TRUE(opened->photos[1]->needsFull); // its original had vanished when saving
    EXPECT_EQ(opened->photos[2]->fileType, "image/png");
    EXPECT_EQ(opened->settings.name, "Trip");
    EXPECT_EQ(opened->spreads.size(), 1u);
}

TEST_F(BusProjectFilesTest, CancelledDialogsChangeNothing)
{
    dialogs.cancelNext();
    EXPECT_TRUE(wait(files.saveToFile(album({}), true, QStringLiteral("x"))).cancelled);
    dialogs.cancelNext();
    EXPECT_FALSE(wait(files.openFile()));
    // Looks at the disk as well as the results, since a cancelled save must not leave an empty or
    // partial album file behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QStringList{"*.album"}).isEmpty());
}

// The save dialog offers a file-safe form of the album's name; accepting it keeps the name,
// and only a name typed instead renames the album. The file holds the name saved with it.
TEST_F(BusProjectFilesTest, SavingKeepsTheNameUnlessAnotherIsTyped)
{
    struct Case {
        std::string name;
        const char* chosen; // the file picked in the save dialog
        std::string after;
    };
    const Case cases[] = {
        {"Smith Baby Book", "Smith_Baby_Book.album", "Smith Baby Book"}, // the offer accepted
        {"Smith Baby Book", "Baby Book 2024.album", "Baby Book 2024"},   // another name typed
        {"Smith_Baby_Book", "Smith_Baby_Book.album", "Smith_Baby_Book"}, // already file-safe
        {"", "album_12x8.album", ""},                                    // the size's offer for a nameless album
    };
    Preferences preferences(dir.filePath(QStringLiteral("settings.ini")));
    quillory::testing::FakeStore store;
    for (const Case& c : cases) {
        // A new session for each row, so a rename in one cannot affect the next.
        DesignerSession session(store, files, preferences);
        AlbumSettings settings;
        settings.name = c.name;
        settings.size = "12x8";
        session.project().startProject(settings);
        const QString path = dir.filePath(QString::fromLatin1(c.chosen));
        dialogs.answer({path});
        QFuture<void> save = session.project().saveToFile(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return save.isFinished(); }, 20000)) << c.chosen;
        EXPECT_EQ(session.settings()->name, c.after) << c.name << " saved as " << c.chosen;
        // Compared with the name before the save, not with after. In the second row the file says
        // "Smith Baby Book" while the session is already called "Baby Book 2024".
        EXPECT_EQ(wait(files.openPath(path)).settings.name, c.name) << c.chosen;
    }
}

TEST_F(BusProjectFilesTest, FailedOpensCloseTheFileAndSayWhy)
{
    // The length is given because the data contains zero bytes, where a plain C string would end:
    // 8 for the marker, 4 after it and 5 of text make 17.
    dialogs.answer({writeFile("wrong.album", QByteArray("NOTALBUM\x05\x00\x00\x00{}abc", 17))});
    EXPECT_EQ(failureOf(files.openFile()), QStringLiteral("Not a AlbumKeep project file"));
    // end_open ran: the host holds no open file any more.
    EXPECT_EQ(bus.invoke("read_chunk", BusPayload::json(Json::parse(R"({"len":1})"))).result().error,
              QStringLiteral("no read file open"));

    // The marker is accepted this time, but the four bytes after it claim a length far beyond the
    // two bytes that follow. The open must fail with a message instead of trying to read that
    // much.
    dialogs.answer({writeFile("long.album", QByteArray("ALBUMKE2\xff\xff\xff\x7f{}", 14))});
    EXPECT_EQ(failureOf(files.openFile()), QStringLiteral("Invalid project file"));
}

TEST_F(BusProjectFilesTest, AFailedEndOfSaveIsReportedAsAFailure)
{
    // Registering the name again puts this handler in place of the usual one, so the save goes
    // normally up to its last command and only then fails.
    bus.add(QStringLiteral("end_save"), CommandBus::Runs::Main, [](const BusRequest&) -> CommandBus::Prepared {
        return BusResult::failure(QStringLiteral("No space left on device (os error 28)"));
    });
    dialogs.answer({dir.filePath("trip.album")});
    QFuture<FileSaveOutcome> save = files.saveToFile(album({photo("a", std::nullopt)}), true, QStringLiteral("trip"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return save.isFinished(); }, 10000));
    QString failure;
    try {
        save.result();
    } catch (const StoreError& error) {
        failure = error.message();
    }
    EXPECT_EQ(failure, QStringLiteral("No space left on device (os error 28)"));
}

TEST_F(BusProjectFilesTest, RelinkChecksEachPathOnceShowsFoundOriginalsAndLogsTheMissingOnce)
{
    quillory::testing::LogCapture log;
    const QString onDisk = writeFile("big.jpg", jpeg(3000, 1500));
    // Makes a photo that still wants its original and shows its thumbnail meanwhile, so a
    // successful relink can be seen in both needsFull and url.
    auto needing = [&](const std::string& id, const QString& path) {
        auto p = std::const_pointer_cast<PoolPhoto>(photo(id, path));
        p->needsFull = true;
        p->url = p->thumbUrl;
        return PhotoRef(p);
    };
    std::vector<PhotoRef> list{needing("found", onDisk), photo("fine", std::nullopt)};
    // More missing paths than one check takes, each shared by two photos.
    for (int i = 0; i < 2 * kRelinkPathsPerCheck + 10; ++i)
        list.push_back(needing(std::string("lost").append(std::to_string(i)),
                               dir.filePath(QStringLiteral("lost%1.jpg").arg(i / 2 * 2 == i ? i : i - 1))));
    // The loop gave each odd photo the path of the even one before it: lost4 and lost5 both point
    // to lost4.jpg. That makes kRelinkPathsPerCheck + 5 missing paths for twice as many photos, so
    // one check cannot take them all.
    const PhotoList photos(list);
    QList<QPair<int, int>> reports;
    const PhotoList relinked = wait(files.relinkOnOpen(photos, [&](int done, int total) { reports.append({done, total}); }));
    ASSERT_EQ(relinked.size(), photos.size());
    // Found: shown from the file on disk until the display loader makes its copy.
    EXPECT_FALSE(relinked[0]->needsFull);
    EXPECT_FALSE(relinked[0]->displayReady);
    EXPECT_EQ(relinked[0]->url.path, onDisk.toStdString());
    EXPECT_EQ(relinked[0]->thumbBlob, photos[0]->thumbBlob) << "the stored preview stays";
    EXPECT_EQ(relinked[0]->id, "found");
    // Compares pointers: a photo that needs no original is passed through as the same object, not
    // as an equal copy.
    EXPECT_EQ(relinked[1], photos[1]);
    for (std::size_t i = 2; i < photos.size(); ++i)
        EXPECT_EQ(relinked[i], photos[i]) << "left as it was";
    // Progress after each batch of paths, in photos.
    const int total = 2 * kRelinkPathsPerCheck + 11;
    EXPECT_GE(reports.size(), 2);
    // The total is the 2 * kRelinkPathsPerCheck + 10 lost photos plus the found one. The photo
    // called fine is not counted, as it needs nothing.
    EXPECT_EQ(reports.last(), (QPair<int, int>{total, total}));
    EXPECT_EQ(quillory::testing::LogCapture::lines().filter(QStringLiteral("originals are not at their paths")).size(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("%1 of %2").arg(total - 1).arg(total)));
    // Missing originals are an expected outcome and must not be logged as a failure of the relink
    // itself.
    EXPECT_FALSE(log.contains(QStringLiteral("Auto-relink failed")));
}
