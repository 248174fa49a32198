/*
 * Follows a project file from the command line to the open album: picking the path out of the
 * arguments, reading the file, and showing progress or a notice in the window. The file tests
 * write real files to a temporary directory and open them through the command bus, while dialogs,
 * desktop and store are replaced by test doubles. The progress test uses a relink step that waits
 * for the test, so the state in between can be checked without depending on timing. Loading
 * finishes through the event loop, so results are waited for with time limits.
 */
#include "StartupFile.h"
#include "document/ProjectFile.h"
#include "bus/CommandBus.h"
#include "bus/DesktopLauncher.h"
#include "bus/ScriptedDialogs.h"
#include "session/BusProjectFiles.h"
#include "session/DesignerSession.h"
#include "session/Preferences.h"
#include "support/FakePersistence.h"
#include "ui/window/MainWindow.h"
#include "ui/NoticeStack.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoImages.h"
#include "ui/designer/OpenProgressWindow.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest/QtTest>
#include <gtest/gtest.h>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Does nothing and returns an empty string from each call, so a test run opens no file manager,
// program or browser.
class NoDesktop : public DesktopLauncher {
public:
    QString showInFileManager(const QString&) override { return {}; }
    QString startDetached(const QString&, const QStringList&) override { return {}; }
    QString openUrl(const QString&) override { return {}; }
};

QByteArray jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return out;
}

Bytes bytesOf(const QByteArray& data)
{
    return std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
}

// The window as the application makes it, over the host's real project file commands.
class CommandLineOpen : public ::testing::Test {
protected:
    // The order of these members matters. Each is built from ones above it by reference or path,
    // and they are destroyed in reverse: the window goes before the session it shows, and the
    // directory goes last, after the objects that were given paths in it.
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    NoDesktop desktop;
    CommandBus bus{dialogs, desktop, dir.filePath("cache")};
    Preferences preferences{dir.filePath("settings.ini")};
    FakeStore store;
    BusProjectFiles files{bus};
    DesignerSession session{store, files, preferences};
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState, &bus};
    MainWindow window{services};

    void SetUp() override
    {
        // Marks the tips as seen before an album is opened, so the tips window does not appear
        // over the designer.
        preferences.setValue(prefkeys::kTipsSeen, QStringLiteral("1"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Returns the full path. The file is closed when the local QFile goes out of scope, so the
    // content is complete on disk before the caller opens it.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        // ASSERT_TRUE can't be used here, because it returns without a value and this function
        // returns a string.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // A light project file whose one photo's original lies beside it on disk.
    QString projectFile(const QString& name)
    {
        const QString original = write(QStringLiteral("harbour.jpg"), jpeg(640, 480));
        auto photo = std::make_shared<PoolPhoto>();
        photo->id = "p1";
        photo->name = "harbour.jpg";
        photo->aspectRatio = 640.0 / 480.0;
        // The path has to name the file just written: the open test expects the photo's original
        // to be found through it.
        photo->path = original.toStdString();
        // 80 x 60 keeps the 4:3 shape of the 640 x 480 original.
        photo->thumbBlob = bytesOf(jpeg(80, 60));
        AlbumSettings settings;
        settings.name = "Lake weekend";
        settings.size = "12x8";
        settings.unit = "in";
        Album album{settings, PhotoList({photo}), {}};
        QByteArray bytes;
        // The pieces form the file only when joined in the order they are returned.
        for (const Bytes& piece : projectFilePieces(album, {nullptr}, true, 1000))
            bytes.append(reinterpret_cast<const char*>(piece->data()), qsizetype(piece->size()));
        return write(name, bytes);
    }

    QStringList noticeTexts() const
    {
        QStringList texts;
        for (const auto& n : session.noticeBoard().notices())
            texts << n.message;
        return texts;
    }
};

} // namespace

TEST(StartupFile, TheFirstArgumentThatIsNoOptionNamesTheFile)
{
    const QString here = QDir::currentPath();
    struct Case {
        QStringList arguments;
        std::optional<QString> file;
    };
    // The program name is skipped, and the first argument that is no option wins even if more
    // follow. A relative name is resolved against the current directory, a file URL is decoded
    // (%C3%A9 becomes é), and after "--" a name may begin with a dash. An empty argument names no
    // file.
    const Case cases[] = {
        {{"quillory"}, std::nullopt},
        {{"quillory", "--verbose"}, std::nullopt},
        {{"quillory", "/albums/Lake.album"}, QStringLiteral("/albums/Lake.album")},
        {{"quillory", "--x", "Lake.album", "Other.album"}, here + QStringLiteral("/Lake.album")},
        {{"quillory", "file:///albums/Caf%C3%A9.album"}, QStringLiteral("/albums/Café.album")},
        {{"quillory", "--", "-dash.album"}, here + QStringLiteral("/-dash.album")},
        {{"quillory", ""}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(projectFileArgument(c.arguments), c.file) << c.arguments.join(' ').toStdString();
}

TEST_F(CommandLineOpen, AProjectFileNamedAtStartOpensAsOpenFileWould)
{
    const QString path = projectFile(QStringLiteral("Lake weekend.album"));
    session.project().start();
    session.project().openFilePath(path);
    // openFilePath() returns before the album is there, so the checks below depend on this wait.
    QTRY_VERIFY_WITH_TIMEOUT(session.hasAlbum(), 10000);
    EXPECT_EQ(window.currentScreen(), window.designerScreen());
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("albumName"))->text(), QStringLiteral("Lake weekend"));
    ASSERT_EQ(session.photos().size(), 1u);
    EXPECT_FALSE(session.photos()[0]->needsFull) << "its original was found again by its path";
    EXPECT_TRUE(noticeTexts().contains(QStringLiteral("Project opened")));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "no dialog asks for the file";
    QTRY_VERIFY(!window.openProgressWindow()->isVisible());
    // A new store key, as for any album from a file.
    EXPECT_TRUE(session.project().currentProjectKey().has_value());
}

TEST_F(CommandLineOpen, AFileThatCannotBeReadLeavesTheWelcomeScreenWithANotice)
{
    // Two ways to fail: a file that exists but holds no project, and a path with no file behind
    // it. Both have to end in the same notice.
    for (const QString& path :
         {write(QStringLiteral("notes.album"), "plain text, no project"), dir.filePath(QStringLiteral("missing.album"))}) {
        session.project().openFilePath(path);
        // The pass also waits at its end until the notice is gone. Otherwise the second pass would
        // find the first one's notice here and succeed without having waited for its own file.
        QTRY_VERIFY_WITH_TIMEOUT(noticeTexts().contains(QStringLiteral("Invalid project file")), 10000);
        EXPECT_FALSE(session.hasAlbum());
        EXPECT_EQ(window.currentScreen(), window.welcomeScreen());
        EXPECT_TRUE(window.noticeStack()->isVisible());
        // The read channel was closed: a later open works.
        QTRY_COMPARE_WITH_TIMEOUT(session.noticeBoard().notices().size(), 0, 6000);
    }
    // Opens a valid file in the same session, to show that the two failures left nothing behind
    // that blocks it.
    session.project().openFilePath(projectFile(QStringLiteral("good.album")));
    QTRY_VERIFY_WITH_TIMEOUT(session.hasAlbum(), 10000);
}

namespace {

// Project files whose relinking waits until the test lets it finish.
class HeldRelinkFiles : public FakeFiles {
public:
    // Filled by relinkOnOpen(), as are the two members below; until then they are empty, and
    // neither progress nor finish() may be called.
    std::function<void(int, int)> progress;
    std::shared_ptr<QPromise<PhotoList>> held;
    PhotoList photos;

    // Keeps the callback and the list and returns a future that stays unfinished until finish() is
    // called. A new promise is made per call, because a finished one can't be used again.
    QFuture<PhotoList> relinkOnOpen(const PhotoList& list, std::function<void(int, int)> report) override
    {
        progress = std::move(report);
        photos = list;
        held = std::make_shared<QPromise<PhotoList>>();
        held->start();
        return held->future();
    }

    void finish()
    {
        // The result has to be added first; a promise that is already finished accepts no more
        // results.
        held->addResult(photos);
        held->finish();
    }
};

} // namespace

TEST(OpenProgress, TheWindowFollowsTheOpenProgress)
{
    QTemporaryDir dir;
    Preferences preferences{dir.filePath("settings.ini")};
    preferences.setValue(prefkeys::kTipsSeen, QStringLiteral("1"));
    FakeStore store;
    HeldRelinkFiles files;
    DesignerSession session{store, files, preferences};
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    MainWindow window{services};
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    std::vector<PhotoRef> photos;
    for (const char* id : {"a", "b", "c", "d"}) {
        auto p = std::make_shared<PoolPhoto>();
        p->id = id;
        // Together with the path this gives the photos something to relink; the count of four
        // appears in the texts checked below.
        p->needsFull = true;
        p->path = std::string("/photos/") + id + ".jpg";
        photos.push_back(p);
    }
    AlbumSettings settings;
    settings.name = "Relinked";
    session.project().loadAlbum(Album{settings, PhotoList(std::move(photos)), {}}, std::nullopt);

    OpenProgressWindow* progress = window.openProgressWindow();
    // Visible without a wait, and it stays so because the relink future is still open.
    ASSERT_TRUE(progress->isVisible());
    const auto text = [&](const char* name) { return window.findChild<QLabel*>(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(text("openProgressTitle"), QStringLiteral("Opening album…"));
    EXPECT_EQ(text("openProgressLabel"), QStringLiteral("Loading photos at full quality"));
    EXPECT_EQ(text("openProgressCount"), QStringLiteral("0 / 4 photos"));
    // The test plays the part of the relink step and reports 3 of 4, which the bar shows as 75
    // percent.
    files.progress(3, 4);
    EXPECT_EQ(text("openProgressCount"), QStringLiteral("3 / 4 photos"));
    EXPECT_EQ(window.findChild<QProgressBar*>(QStringLiteral("openProgressBar"))->value(), 75);

    files.finish();
    QTRY_VERIFY(!progress->isVisible());
    EXPECT_TRUE(session.hasAlbum());

    // Reading a recent project shows the indefinite state until the record is read.
    store.failRead = true;
    session.project().openRecent(QStringLiteral("proj_x"));
    // The read may already be over when openRecent() returns, so the texts are checked only if the
    // window is still up. What has to hold either way is that it closes, even though the read
    // fails.
    if (progress->isVisible()) {
        EXPECT_EQ(text("openProgressLabel"), QStringLiteral("Reading project…"));
        EXPECT_EQ(text("openProgressCount"), QStringLiteral("Please wait…"));
        EXPECT_EQ(window.findChild<QProgressBar*>(QStringLiteral("openProgressBar"))->value(), 12);
    }
    QTRY_VERIFY(!progress->isVisible());
}
