// Runs quillory-cli preflight as a user would: a project file in, one JSON line out, exit 1
// when the check finds an error.
#include "document/Json.h"
#include "document/ProjectFile.h"
#include "output/OutputFixtures.h"
#include "support/CliRun.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Joins two helpers: writeProject() puts an album file into the test's temporary folder, and run()
// starts the real tool on it. The profile lies in that same folder, so runs within one test share
// it, while separate tests do not.
class PreflightCommandTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    // Uses EXPECT rather than ASSERT because a function that returns a value cannot hold gtest's
    // fatal assertions. After a timeout the result is therefore still returned, and QProcess's
    // destructor kills the tool.
    CliRun run(const QStringList& args) const
    {
        // Declared before the process, so it is destroyed after it: the runtime folder stays on
        // disk as long as the tool may use it.
        QTemporaryDir runtime;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QUILLORY_PROFILE"), path(QStringLiteral("profile")));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.start(cliPath(), QStringList{QStringLiteral("preflight")} + args);
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // One spread: a photo of `width` × 2/3 of it, held in the file, in a 2-inch frame, and an
    // empty frame.
    QString writeProject(const QString& name, int width)
    {
        // The height is cut to a whole number: 64 gives 128 / 3 = 42 rows, and 1200 gives 800.
        const QByteArray original = encodedPicture(solidPicture(width, width * 2 / 3, QColor(200, 30, 30)), "JPEG", 95);
        auto photo = std::make_shared<PoolPhoto>();
        photo->id = "p";
        photo->name = "p.jpg";
        photo->size = double(original.size());
        photo->aspectRatio = 1.5;
        photo->file = bytesOf(original);
        photo->url.bytes = photo->file;
        Album album;
        album.settings = squareAlbum("Trip");
        album.photos = PhotoList(std::vector<PhotoRef>{photo});
        album.spreads = SpreadList(std::vector<SpreadRef>{
            spread({frameAt("l-1", 10, 10, 20, 20, photo)}, {frameAt("r-1", 10, 10, 20, 20, nullptr)}, "a")});
        // The QFile closes when the function returns, so buffered bytes are on disk before the
        // caller starts the tool.
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (const Bytes& piece : projectFilePieces(album, {photo->file}, false, 0))
            file.write(reinterpret_cast<const char*>(piece->data()), qint64(piece->size()));
        return path(name);
    }
};

TEST_F(PreflightCommandTest, PrintsTheFindingsAndExitsOneOnErrors)
{
    // 64 × 42 pixels cover the 2-inch square with their 42 rows: 21 dpi, an error; the empty
    // frame is a warning.
    const CliRun bad = run({writeProject(QStringLiteral("bad.album"), 64)});
    EXPECT_EQ(bad.exitCode, 1) << bad.err.toStdString();
    const Json report = bad.summary();
    // Stops the test here if the output was no JSON object, before the lookups by key below.
    ASSERT_TRUE(report.is_object()) << bad.out.toStdString();
    // No resolution is passed on the command line, so 300 is the tool's own default.
    EXPECT_EQ(report["dpi"], 300);
    EXPECT_EQ(report["errors"], 1);
    EXPECT_EQ(report["warnings"], 1);
    // Fatal, since both entries are indexed below. The error is expected ahead of the warning.
    ASSERT_EQ(report["findings"].size(), 2u);
    const Json& first = report["findings"][0];
    EXPECT_EQ(first["severity"], "error");
    EXPECT_EQ(first["check"], "resolution");
    EXPECT_EQ(first["spread"], 1);
    EXPECT_EQ(first["label"], "Spread 1");
    EXPECT_EQ(first["element"], "Photo 1");
    EXPECT_EQ(first["photo"], "p.jpg");
    EXPECT_EQ(first["figure"], 21);
    EXPECT_EQ(report["findings"][1]["check"], "empty-frame");

    // 1200 × 800 pixels: 400 dpi; only the empty frame's warning, exit 0.
    const CliRun good = run({writeProject(QStringLiteral("good.album"), 1200)});
    // A warning alone leaves the exit status at 0; the picture's 800 rows over 2 inches give the
    // 400 dpi.
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
    EXPECT_EQ(good.summary()["errors"], 0);
    EXPECT_EQ(good.summary()["warnings"], 1);
}

TEST_F(PreflightCommandTest, WrongCallsAndUnreadableFiles)
{
    // Status 2 marks a wrong call: no project at all, or an option that preflight does not take.
    EXPECT_EQ(run({}).exitCode, 2);
    EXPECT_EQ(run({QStringLiteral("a.album"), QStringLiteral("--dpi"), QStringLiteral("150")}).exitCode, 2);
    // A file that cannot be read shares status 1 with a check that found errors. The empty
    // standard output is what tells the two apart.
    const CliRun missing = run({path(QStringLiteral("missing.album"))});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
}

} // namespace
