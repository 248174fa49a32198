// Runs quillory-cli export as a user would: a project file in, image files or a PDF out, one
// JSON summary line on standard output and progress on standard error.
#include "document/Json.h"
#include "document/ProjectFile.h"
#include "output/OutputFixtures.h"
#include "support/CliRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Each test gets a fresh temporary directory for its project, output and tool profile.
// writeProject() builds the input, run() starts the real tool as a child process, and the tests
// check its exit code, streams and files.
class ExportCommandTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    CliRun run(const QStringList& args) const
    {
        // An empty runtime directory for this run alone, deleted once the child's output has been
        // read.
        QTemporaryDir runtime;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QUILLORY_PROFILE"), path(QStringLiteral("profile")));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM")); // the tool needs no display of its own
        process.setProcessEnvironment(environment);
        process.start(cliPath(), QStringList{QStringLiteral("export")} + args);
        // False after two minutes or when the tool could not start. EXPECT is used because ASSERT
        // cannot return from a function that has a result.
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }

    // A cover and two spreads; the first spread's photo travels inside the file, the
    // second's is found on disk by its path (cut short in the middle with `cutOriginal`), the
    // cover's back photo has only its thumbnail.
    QString writeProject(const QString& name, bool cutOriginal = false)
    {
        // The originals are red and blue while every thumbnail is green, so a spread drawn from a
        // thumbnail by mistake fails the colour checks. 3300 by 2200 matches the aspect ratio of
        // 1.5 set below.
        const QByteArray inside = encodedPicture(solidPicture(3300, 2200, QColor(200, 30, 30)), "JPEG", 95);
        const QString onDiskPath = path(QStringLiteral("original.jpg"));
        QFile original(onDiskPath);
        EXPECT_TRUE(original.open(QIODevice::WriteOnly));
        const QByteArray onDisk = encodedPicture(solidPicture(3300, 2200, QColor(30, 60, 200)), "JPEG", 95);
        // Half the bytes keep the start of the JPEG but lose the end of its picture data.
        original.write(cutOriginal ? onDisk.left(onDisk.size() / 2) : onDisk);
        original.close();
        const QByteArray thumbnail = encodedPicture(solidPicture(60, 40, QColor(30, 160, 60)), "JPEG", 90);

        // Builds a pool photo. An empty file means that the project holds no original, and a
        // missing filePath that there is none on disk to look for.
        const auto photo = [&](const std::string& id, const QByteArray& file, std::optional<std::string> filePath) {
            auto p = std::make_shared<PoolPhoto>();
            p->id = id;
            p->name = id + ".jpg";
            p->size = double(file.size());
            p->aspectRatio = 1.5;
            p->path = std::move(filePath);
            p->thumbBlob = bytesOf(thumbnail);
            p->thumbUrl.bytes = p->thumbBlob;
            p->url.bytes = p->thumbBlob;
            if (!file.isEmpty())
                p->file = bytesOf(file);
            return PhotoRef(p);
        };
        // The three photos differ in where the original is: inside the project, on disk by path,
        // or nowhere.
        const PhotoRef held = photo("held", inside, std::nullopt);
        const PhotoRef linked = photo("linked", QByteArray(), onDiskPath.toStdString());
        const PhotoRef thumbOnly = photo("thumb", QByteArray(), std::nullopt);

        Album album;
        album.settings = squareAlbum("Trip");
        album.photos = PhotoList(std::vector<PhotoRef>{held, linked, thumbOnly});
        // The cover is the first spread, so it counts as position 1 and the two others as 2 and 3;
        // the file names and summary numbers follow from this.
        auto cover = std::make_shared<Spread>();
        cover->id = "cover";
        cover->isCoverKey = true;
        cover->cover.backImage = thumbOnly;
        cover->cover.title = "Trip";
        album.spreads = SpreadList(std::vector<SpreadRef>{cover, spread({frameAt("l-1", 0, 0, 100, 100, held)}, {}, "a"),
                                                          spread({}, {frameAt("r-1", 0, 0, 100, 100, linked)}, "b")});
        // Runs parallel to album.photos: held alone has bytes to embed, and the other two entries
        // are null.
        const std::vector<Bytes> originals{held->file, nullptr, nullptr};
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The pieces are written in order, and the file is closed as the function ends, before a
        // test starts the tool.
        for (const Bytes& piece : projectFilePieces(album, originals, false, 0))
            file.write(reinterpret_cast<const char*>(piece->data()), qint64(piece->size()));
        return path(name);
    }
};

TEST_F(ExportCommandTest, ImagesIntoAFolderWithASummaryLine)
{
    const QString project = writeProject(QStringLiteral("Trip.album"));
    const QString out = path(QStringLiteral("out"));
    const CliRun first = run({project, QStringLiteral("--format"), QStringLiteral("jpeg"), QStringLiteral("--dpi"),
                              QStringLiteral("100"), QStringLiteral("--out"), out});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const Json summary = first.summary();
    ASSERT_TRUE(summary.is_object()) << first.out.toStdString();
    EXPECT_EQ(summary["files"], Json::array({(out + "/cover.jpg").toStdString(), (out + "/spread_2.jpg").toStdString(),
                                             (out + "/spread_3.jpg").toStdString()}));
    EXPECT_EQ(summary["pages"], 3);
    EXPECT_EQ(summary["format"], "jpeg");
    EXPECT_EQ(summary["dpi"], 100);
    EXPECT_TRUE(first.err.contains("Saving spread 3 of 3"));
    EXPECT_TRUE(first.err.contains("Exported 3 pages"));

    // Originals inside the file and on disk are drawn; the cover's back only has its
    // thumbnail, 60 pixels across 11 inches, and is reported.
    EXPECT_TRUE(colourNear(QImage(out + "/spread_2.jpg"), 500, 500, QColor(200, 30, 30), 8));
    // The linked photo sits on the right page, hence x 1500 where the held one was sampled at x
    // 500. The tolerance of 8 leaves room for JPEG rounding.
    EXPECT_TRUE(colourNear(QImage(out + "/spread_3.jpg"), 1500, 500, QColor(30, 60, 200), 8));
    // 60 pixels over 11 inches is about 5 to the inch, far under the 100 asked for. The two photos
    // with originals must not appear here.
    ASSERT_EQ(summary["lowResolution"].size(), 1u);
    EXPECT_EQ(summary["lowResolution"][0]["spread"], 1);
    EXPECT_EQ(summary["lowResolution"][0]["label"], "Cover");
    EXPECT_EQ(summary["lowResolution"][0]["part"], "back");
    EXPECT_EQ(summary["lowResolution"][0]["photo"], "thumb.jpg");
    EXPECT_EQ(summary["damaged"], Json::array());

    // Existing names are replaced, or kept beside the new files with --keep-both.
    const CliRun again =
        run({project, QStringLiteral("--format"), QStringLiteral("jpeg"), QStringLiteral("--dpi"), QStringLiteral("100"),
             QStringLiteral("--out"), out, QStringLiteral("--current"), QStringLiteral("2")});
    // --current 2 exports the spread at position 2 alone. The first run's file already has that
    // name and is replaced.
    EXPECT_EQ(again.summary()["files"], Json::array({(out + "/spread_2.jpg").toStdString()}));
    const CliRun kept =
        run({project, QStringLiteral("--format"), QStringLiteral("png"), QStringLiteral("--dpi"), QStringLiteral("100"),
             QStringLiteral("--out"), out, QStringLiteral("--current"), QStringLiteral("2")});
    // A different extension does not clash, so spread_2.jpg stays beside it.
    EXPECT_EQ(kept.summary()["files"], Json::array({(out + "/spread_2.png").toStdString()}));
    const CliRun both =
        run({project, QStringLiteral("--format"), QStringLiteral("jpeg"), QStringLiteral("--dpi"), QStringLiteral("100"),
             QStringLiteral("--out"), out, QStringLiteral("--current"), QStringLiteral("2"), QStringLiteral("--keep-both")});
    // The name is taken and the old file must stay, so the new one gets a number.
    EXPECT_EQ(both.summary()["files"], Json::array({(out + "/spread_2 (2).jpg").toStdString()}));
    // The full listing proves that no other file was left in the folder. A space sorts before a
    // dot, which puts the numbered copy first.
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name),
              (QStringList{"cover.jpg", "spread_2 (2).jpg", "spread_2.jpg", "spread_2.png", "spread_3.jpg"}));
}

// An original cut short is found by the run's own decoding, whatever the format: the summary
// names it as the strip names its spread ("Spread 2" is the file spread_3), next to its
// position in the file names.
TEST_F(ExportCommandTest, DamagedOriginalsAreListedWithTheSpreadsLabels)
{
    const QString project = writeProject(QStringLiteral("Cut.album"), true);
    // The same damaged project goes through both kinds of output: jpeg writes to the folder
    // out-jpeg and pdf to the file out-pdf.pdf.
    for (const char* format : {"jpeg", "pdf"}) {
        SCOPED_TRACE(format);
        const QString out = path(QStringLiteral("out-%1%2").arg(format, format == QLatin1String("pdf") ? ".pdf" : ""));
        const CliRun result = run({project, QStringLiteral("--format"), QString::fromLatin1(format), QStringLiteral("--dpi"),
                                   QStringLiteral("100"), QStringLiteral("--out"), out});
        // Damage is reported in the summary but does not fail the export.
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const Json summary = result.summary();
        // Compared as text, so field order and unexpected extra fields count too. The cover's
        // photo has no original and must not be listed as damaged.
        EXPECT_EQ(summary["damaged"].dump(), R"([{"spread":3,"label":"Spread 2","frame":1,"photo":"linked.jpg"}])");
        EXPECT_EQ(summary["lowResolution"][0]["label"], "Cover");
    }
}

TEST_F(ExportCommandTest, PdfToAFile)
{
    const QString project = writeProject(QStringLiteral("Trip.album"));
    const QString pdf = path(QStringLiteral("Trip.pdf"));
    const CliRun result = run({project, QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--dpi"),
                               QStringLiteral("100"), QStringLiteral("--numbers"), QStringLiteral("--out"), pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.summary()["files"], Json::array({pdf.toStdString()}));
    EXPECT_EQ(result.summary()["pages"], 3);
    EXPECT_TRUE(result.err.contains("Rendering spread 1 of 3"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-1.3\n"));
    EXPECT_TRUE(bytes.contains("/Count 3 >>"));
    // PDF sizes are in points, 72 to the inch, whatever --dpi says: 22.75 × 72 = 1638 and 10 × 72
    // = 720.
    EXPECT_TRUE(bytes.contains("/MediaBox [0 0 1638 720]")) << "the cover: 22.75 × 10 inches";
    // qpdf is an optional further check of the file's structure; machines without it pass over
    // this step.
    if (!QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty()) {
        QProcess check;
        check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    }
}

TEST_F(ExportCommandTest, RefusalsAndFailures)
{
    const QString project = writeProject(QStringLiteral("Trip.album"));
    // The arguments after "export", the expected exit status and a piece of the error text. Status
    // 2 is for a malformed command line, 1 for a well-formed one that cannot be carried out.
    struct Case {
        QStringList args;
        int status;
        const char* text;
    };
    // Spreads 0 and 9 fail differently: 0 can never be a spread number and gives 2, while 9 is
    // refused only because this album has three spreads, and gives 1.
    const Case cases[] = {
        {{project}, 2, "--format is required"},
        {{project, "--format", "gif"}, 2, "--format takes jpeg, png or pdf"},
        {{project, "--format", "jpeg", "--dpi", "150"}, 2, "--dpi takes 300 or 100"},
        {{project, "--format", "jpeg", "--quality", "0.5"}, 2, "--quality takes 1 or 0.95"},
        {{project, "--format", "jpeg", "--current", "0"}, 2, "--current takes a spread number from 1"},
        {{project, "--format", "jpeg", "--out"}, 2, "--out needs a value"},
        {{project, "extra", "--format", "jpeg"}, 2, "unexpected argument: extra"},
        {{project, "--format", "jpeg", "--current", "9"}, 1, "there is no spread 9"},
        {{path("missing.album"), "--format", "jpeg"}, 1, "Invalid project file"},
    };
    for (const Case& c : cases) {
        const CliRun result = run(c.args);
        EXPECT_EQ(result.exitCode, c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.text)) << result.err.toStdString();
        // Standard output is where the summary goes, so a refused run must leave it empty for
        // programs that parse it.
        EXPECT_TRUE(result.out.isEmpty());
    }
    // A PDF that cannot be written fails with the system's text.
    const CliRun failed = run({project, "--format", "pdf", "--dpi", "100", "--out", path("no-folder/x.pdf")});
    // no-folder is never created, so the arguments are accepted but the PDF cannot be opened,
    // hence 1 and not 2.
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains("No such file or directory")) << failed.err.toStdString();
}

} // namespace
