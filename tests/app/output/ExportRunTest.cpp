// Export runs over a real command bus into a temporary folder: file names, the JPEG density
// stamp and chroma sampling, conflict answers, the PDF read back by real readers, and which
// picture of a photo ends up in the file.
#include "bus/BusFixture.h"
#include "output/ExportRun.h"
#include "output/OutputFixtures.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

using namespace quillory;
using namespace quillory::testing;

namespace {

// Runs whole exports against the bus and reads the resulting files back from disk. A test queues
// the answer of the file dialog, builds an album with plainAlbum or by hand, and calls exportWith,
// which passes it to runExport with hooks that record progress labels and conflict counts. The
// dialog answer has to be queued before each export that asks for a target. The recorded labels
// and counts pile up over all exports of one test, so a test that checks them after several runs
// must allow for the earlier ones or clear them.
class ExportRunTest : public BusFixture {
protected:
    // Creates the folder whenever it is missing, so a call after removeRecursively gives back an
    // empty folder that exists.
    QString exportFolder() const
    {
        const QString folder = path(QStringLiteral("out"));
        QDir().mkpath(folder);
        return folder;
    }

    QString outPath(const QString& name) const { return exportFolder() + QLatin1Char('/') + name; }

    // Sorted by name, so that tests can compare whole lists. Hidden files are not listed.
    QStringList exported() const { return QDir(exportFolder()).entryList(QDir::Files, QDir::Name); }

    ExportOutcome exportWith(const Album& album, ExportOptions options, int current = 0,
                             std::function<ConflictAnswer(int)> resolve = {})
    {
        ExportRequest request{album, current, options, 2};
        ExportHooks hooks;
        // An empty progress value means the display is hidden; it is recorded as "-" so that its
        // place in the sequence can be checked.
        hooks.progress = [this](const std::optional<ExportProgress>& p) { labels << (p ? p->label : QStringLiteral("-")); };
        hooks.resolveConflicts = [this, resolve](int count) {
            // The count is noted before the answer is chosen, so a test sees that the question was
            // asked even when it gave no resolver.
            conflictCounts << count;
            // Calling an empty std::function would throw, so a missing resolver is answered with
            // Keep.
            return resolve ? resolve(count) : ConflictAnswer::Keep;
        };
        return runExport(bus, request, hooks);
    }

    // An album of `spreads` ordinary spreads, each a red photo on the left page.
    Album plainAlbum(int spreads, const std::string& name = "Wedding")
    {
        Album album;
        album.settings = squareAlbum(name);
        const PhotoRef red = picturedPhoto("red", solidPicture(60, 40, kRed));
        album.photos = PhotoList(std::vector<PhotoRef>{red});
        std::vector<SpreadRef> list;
        // The spreads share one photo and get the ids s0, s1 and so on. The right page has no
        // frame and stays white, which lets tests tell the two pages apart.
        for (int i = 0; i < spreads; ++i)
            list.push_back(spread({frameAt("l-1", 0, 0, 100, 100, red)}, {}, std::string("s").append(std::to_string(i))));
        album.spreads = SpreadList(std::move(list));
        return album;
    }

    static SpreadRef cover()
    {
        auto s = std::make_shared<Spread>();
        s->id = "cover";
        s->isCoverKey = true;
        s->cover.title = "";
        return s;
    }

    QStringList labels;
    QList<int> conflictCounts;
};

// The sampling factors of every component of a baseline JPEG's frame header.
std::vector<int> samplingFactors(const QByteArray& jpeg)
{
    // 0xFF 0xC0 marks a baseline frame header. A progressive file uses another marker, so it gives
    // an empty list and fails the comparison instead of being misread.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        return {};
    // After the marker come a 2-byte length, 1 byte of precision, and 2 bytes each for height and
    // width, which puts the component count at offset 9.
    const int components = static_cast<unsigned char>(jpeg[sof + 9]);
    std::vector<int> factors;
    for (int c = 0; c < components; ++c)
        factors.push_back(static_cast<unsigned char>(jpeg[sof + 10 + 3 * c + 1]));
    // Each component takes 3 bytes: its id, the sampling factors and a table number. The factors
    // sit in the two halves of one byte, so 0x11 is 1 across and 1 down.
    return factors;
}

int density(const QByteArray& jpeg, int offset)
{
    // The high byte comes first: 300 is stored as 0x01 0x2C, and (1 << 8) | 44 = 300. The casts
    // matter because plain char may be signed, and a byte from 0x80 up would then spoil the
    // result.
    return (static_cast<unsigned char>(jpeg[offset]) << 8) | static_cast<unsigned char>(jpeg[offset + 1]);
}

TEST_F(ExportRunTest, NamesCountTheCoverAndTheNoticeCountsPages)
{
    Album album = plainAlbum(3);
    // The cover goes first and takes position 1, so the first ordinary spread is saved as
    // spread_2.
    album.spreads = SpreadList(std::vector<SpreadRef>{cover(), album.spreads[0], album.spreads[1], album.spreads[2]});
    dialogs.answer({exportFolder()});
    ExportOptions options;
    options.dpi = 100;
    const ExportOutcome outcome = exportWith(album, options);
    ASSERT_EQ(outcome.kind, ExportOutcome::Kind::Exported) << outcome.notice.toStdString();
    EXPECT_EQ(outcome.notice, QStringLiteral("Exported 4 pages"));
    EXPECT_EQ(exported(), (QStringList{"cover.jpg", "spread_2.jpg", "spread_3.jpg", "spread_4.jpg"}));
    EXPECT_EQ(outcome.pages, 4);
    EXPECT_EQ(labels.first(), QStringLiteral("Preparing photos\u2026"));
    EXPECT_TRUE(labels.contains(QStringLiteral("Saving spread 4 of 4")));
    EXPECT_EQ(labels.last(), QStringLiteral("-")) << "the progress is hidden at the end";
    EXPECT_FALSE(bus.context().states.exportDir.folder) << "end_image_export was called";

    // Without a cover the numbering starts at 1; the current spread alone keeps its number.
    dialogs.answer({exportFolder()});
    options.format = QStringLiteral("png");
    options.scope = QStringLiteral("current");
    // The current spread is given as an index from 0, so 2 becomes spread_3.
    const ExportOutcome current = exportWith(plainAlbum(3), options, 2);
    EXPECT_EQ(current.notice, QStringLiteral("Exported current page"));
    EXPECT_TRUE(exported().contains(QStringLiteral("spread_3.png")));
    // The four JPEG files of the first export are still there beside the new PNG.
    EXPECT_EQ(exported().size(), 5);
    const QByteArray png = readFile(QStringLiteral("out/spread_3.png"));
    EXPECT_EQ(png.indexOf("pHYs"), -1) << "PNG output carries no resolution";
    // Two pages of 10 inches side by side at 100 dpi give 2000 × 1000 pixels.
    EXPECT_EQ(QImage::fromData(png).size(), QSize(2000, 1000));
}

TEST_F(ExportRunTest, JpegFilesCarryTheirDensityAndFullChroma)
{
    for (const int dpi : {300, 100}) {
        // Without this the second round would find spread_1.jpg in its way. The default answer
        // Keep would save under another name, and the checks below would read the 300 dpi file
        // again.
        QDir(exportFolder()).removeRecursively();
        dialogs.answer({exportFolder()});
        ExportOptions options;
        options.dpi = dpi;
        options.quality = dpi == 300 ? 1 : 0.95;
        options.scope = QStringLiteral("current");
        ASSERT_EQ(exportWith(plainAlbum(1), options).kind, ExportOutcome::Kind::Exported);
        const QByteArray jpeg = readFile(QStringLiteral("out/spread_1.jpg"));
        ASSERT_GT(jpeg.size(), 20);
        // The length is given because the identifier ends in a zero byte that belongs to the
        // comparison. It starts at byte 6, after the two markers and the segment length; the unit
        // follows at 13 and the two densities at 14 and 16.
        EXPECT_EQ(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
        EXPECT_EQ(jpeg[13], 1) << "dots per inch";
        EXPECT_EQ(density(jpeg, 14), dpi);
        EXPECT_EQ(density(jpeg, 16), dpi);
        EXPECT_EQ(samplingFactors(jpeg), (std::vector<int>{0x11, 0x11, 0x11})) << "4:4:4";
        const QImage decoded = QImage::fromData(jpeg);
        EXPECT_EQ(decoded.size(), dpi == 300 ? QSize(6000, 3000) : QSize(2000, 1000));
        // A quarter of the width is the middle of the left page, where the red photo is. The
        // tolerance allows for JPEG loss.
        EXPECT_TRUE(colourNear(decoded, decoded.width() / 4, decoded.height() / 2, kRed, 3));
    }
}

TEST_F(ExportRunTest, ConflictAnswers)
{
    // Each case starts from the same two occupied names. The text inside them is no picture, which
    // later tells an old file from an exported one.
    const auto seed = [this] {
        QDir(exportFolder()).removeRecursively();
        exportFolder();
        writeFile(QStringLiteral("out/spread_1.jpg"), "old one");
        writeFile(QStringLiteral("out/spread_2.jpg"), "old two");
    };
    ExportOptions options;
    options.dpi = 100;

    seed();
    dialogs.answer({exportFolder()});
    EXPECT_EQ(exportWith(plainAlbum(3), options, 0, [](int) { return ConflictAnswer::Keep; }).kind,
              ExportOutcome::Kind::Exported);
    // Three spreads meet two taken names, and the question comes once with the total, not once per
    // file.
    EXPECT_EQ(conflictCounts, QList<int>{2});
    // A space sorts before a dot, so "spread_1 (2).jpg" is listed ahead of "spread_1.jpg".
    EXPECT_EQ(exported(), (QStringList{"spread_1 (2).jpg", "spread_1.jpg", "spread_2 (2).jpg", "spread_2.jpg", "spread_3.jpg"}));
    EXPECT_EQ(readFile(QStringLiteral("out/spread_1.jpg")), QByteArray("old one"));

    seed();
    dialogs.answer({exportFolder()});
    EXPECT_EQ(exportWith(plainAlbum(3), options, 0, [](int) { return ConflictAnswer::Replace; }).kind,
              ExportOutcome::Kind::Exported);
    EXPECT_EQ(exported(), (QStringList{"spread_1.jpg", "spread_2.jpg", "spread_3.jpg"}));
    // The seeded text would not decode, so a readable picture shows that the file was overwritten.
    EXPECT_FALSE(QImage::fromData(readFile(QStringLiteral("out/spread_1.jpg"))).isNull()) << "replaced";

    seed();
    dialogs.answer({exportFolder()});
    const ExportOutcome cancelled = exportWith(plainAlbum(3), options, 0, [](int) { return ConflictAnswer::Cancel; });
    EXPECT_EQ(cancelled.kind, ExportOutcome::Kind::Ended);
    EXPECT_TRUE(cancelled.notice.isEmpty());
    // Cancelling stops the whole run: even spread_3, whose name was free, is not written.
    EXPECT_EQ(exported(), (QStringList{"spread_1.jpg", "spread_2.jpg"}));
    EXPECT_FALSE(bus.context().states.exportDir.folder);

    // No conflicts: no question.
    QDir(exportFolder()).removeRecursively();
    // The three exports above have each added a count, so the list is emptied before checking that
    // nothing is asked.
    conflictCounts.clear();
    dialogs.answer({exportFolder()});
    exportWith(plainAlbum(1), options);
    EXPECT_TRUE(conflictCounts.isEmpty());
}

TEST_F(ExportRunTest, CancelledFolderDialogOrNoSpreadsEndQuietly)
{
    dialogs.cancelNext();
    const ExportOutcome outcome = exportWith(plainAlbum(2), ExportOptions{});
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Ended);
    EXPECT_TRUE(outcome.notice.isEmpty());
    EXPECT_TRUE(exported().isEmpty());

    // An album without spreads has a result of its own, distinct from the Ended of a cancelled
    // dialog.
    EXPECT_EQ(exportWith(plainAlbum(0), ExportOptions{}).kind, ExportOutcome::Kind::Nothing);
}

// findExecutable searches the PATH and returns an empty string when the program is not there.
bool haveTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

TEST_F(ExportRunTest, PdfIsWrittenPageByPageAndReadsBack)
{
    const QString target = path(QStringLiteral("Wedding.pdf"));
    // A PDF is one file, so the dialog is answered with a file path here and not with a folder.
    dialogs.answer({target});
    ExportOptions options;
    options.format = QStringLiteral("pdf");
    options.dpi = 100;
    const ExportOutcome outcome = exportWith(plainAlbum(2), options);
    ASSERT_EQ(outcome.kind, ExportOutcome::Kind::Exported) << outcome.notice.toStdString();
    EXPECT_EQ(outcome.notice, QStringLiteral("Exported PDF (2 pages)"));
    EXPECT_EQ(outcome.files, QStringList{target});
    EXPECT_EQ(dialogs.shown().last().proposedName, QStringLiteral("Wedding.pdf"));
    EXPECT_TRUE(labels.contains(QStringLiteral("Rendering spread 2 of 2")));

    const QByteArray pdf = readFile(QStringLiteral("Wedding.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF-1.3\n"));
    EXPECT_TRUE(pdf.endsWith("%%EOF"));
    // The page objects are numbered 3 and 6, three apart, and the count must agree with the list.
    EXPECT_TRUE(pdf.contains("<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>"));
    // PDF measures in points, 72 to the inch: 20 × 72 = 1440 and 10 × 72 = 720, whatever the
    // export's dpi.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 1440 720]"));
    EXPECT_TRUE(pdf.contains("/Width 2000 /Height 1000"));

    // The checks on the raw bytes stand before this, so they also run on machines without these
    // tools.
    if (!haveTool("qpdf") || !haveTool("pdftoppm"))
        GTEST_SKIP() << "qpdf and pdftoppm are needed to read the file back";
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), target});
    // The limit of 30 seconds keeps a hanging tool from blocking the test run.
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString() << check.readAllStandardError().toStdString();

    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("20"), QStringLiteral("-png"), target, path(QStringLiteral("page"))});
    ASSERT_TRUE(raster.waitForFinished(30000));
    ASSERT_EQ(raster.exitCode(), 0) << raster.readAllStandardError().toStdString();
    // pdftoppm adds a page number to the given prefix, so the files are found by pattern and
    // sorted to put the first page first.
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), 2);
    const QImage first(dir.filePath(pages.first()));
    EXPECT_EQ(first.size(), QSize(400, 200)) << "20 × 10 inches at 20 dpi";
    // At 20 dpi each page is 200 pixels wide: x = 100 is the middle of the left page with the
    // photo, x = 300 the middle of the empty right page.
    EXPECT_TRUE(colourNear(first, 100, 100, kRed, 8));
    EXPECT_TRUE(colourNear(first, 300, 100, QColor(255, 255, 255), 4));

    // An unnamed album proposes album.pdf.
    dialogs.answer({path(QStringLiteral("other.pdf"))});
    exportWith(plainAlbum(1, ""), options);
    EXPECT_EQ(dialogs.shown().last().proposedName, QStringLiteral("album.pdf"));
}

TEST_F(ExportRunTest, FailedPdfWriteLeavesNoFileBehind)
{
    // Puts a handler that fails at every call in place of the bus's write_chunk, so the export
    // breaks while writing. Its message must reach the user's notice unchanged.
    bus.add(QStringLiteral("write_chunk"), CommandBus::Runs::Main, [](const BusRequest&) -> CommandBus::Prepared {
        return BusResult::failure(QStringLiteral("No space left on device (os error 28)"));
    });
    dialogs.answer({path(QStringLiteral("broken.pdf"))});
    ExportOptions options;
    options.format = QStringLiteral("pdf");
    options.dpi = 100;
    const ExportOutcome outcome = exportWith(plainAlbum(2), options);
    EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Failed);
    EXPECT_EQ(outcome.notice, QStringLiteral("No space left on device (os error 28)"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("broken.pdf"))));
    // Names that begin with a dot are listed only with QDir::Hidden; without that flag a leftover
    // temporary file would go unseen.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral(".*saving")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ExportRunTest, OriginalsAreDrawnWhenTheHostCanReadThem)
{
    // Each photo is shown from a red copy; the originals on disk are of other colours.
    const QString bluePath = path(QStringLiteral("blue.jpg"));
    writeFile(QStringLiteral("blue.jpg"), encodedPicture(solidPicture(600, 400, kBlue), "JPEG", 95));
    writeFile(QStringLiteral("notes.jpg"), "not a picture");
    // The copy is needed to set a path on the photo; with std::nullopt it has none and can only be
    // drawn from what it holds in memory.
    const auto shownRed = [](const std::string& id, std::optional<std::string> original) {
        auto photo = std::make_shared<PoolPhoto>(*picturedPhoto(id, solidPicture(60, 40, kRed)));
        photo->path = std::move(original);
        return PhotoRef(photo);
    };
    const PhotoRef fromDisk = shownRed("disk", bluePath.toStdString());
    const PhotoRef missing = shownRed("missing", path(QStringLiteral("gone.jpg")).toStdString());
    const PhotoRef broken = shownRed("broken", path(QStringLiteral("notes.jpg")).toStdString());
    // This photo has no path but carries encoded green bytes, so green in the output can only come
    // from them.
    auto held = std::make_shared<PoolPhoto>(*shownRed("held", std::nullopt));
    held->file = bytesOf(encodedPicture(solidPicture(600, 400, kGreen), "JPEG", 95));

    Album album;
    album.settings = squareAlbum();
    album.photos = PhotoList(std::vector<PhotoRef>{fromDisk, missing, broken, held});
    album.spreads = SpreadList(
        std::vector<SpreadRef>{spread({frameAt("l-1", 0, 0, 50, 100, fromDisk), frameAt("l-2", 50, 0, 50, 100, missing)},
                                      {frameAt("r-1", 0, 0, 50, 100, broken), frameAt("r-2", 50, 0, 50, 100, held)})});
    dialogs.answer({exportFolder()});
    ExportOptions options;
    options.dpi = 100;
    ASSERT_EQ(exportWith(album, options).kind, ExportOutcome::Kind::Exported);
    EXPECT_EQ(dialogs.shown().last().startFolder, dir.path()) << "the folder dialog starts beside the first photo with a path";
    // Each of the four frames is half a page, 500 pixels wide, so the samples at 250, 750, 1250
    // and 1750 hit their middles.
    const QImage page(outPath(QStringLiteral("spread_1.jpg")));
    EXPECT_TRUE(colourNear(page, 250, 500, kBlue, 8)) << "the original on disk";
    EXPECT_TRUE(colourNear(page, 750, 500, kRed, 8)) << "an unreadable original falls back to the photo's picture";
    EXPECT_TRUE(colourNear(page, 1250, 500, QColor(255, 255, 255), 4)) << "an original that does not decode is left out";
    EXPECT_TRUE(colourNear(page, 1750, 500, kGreen, 8)) << "the original held in memory";
}

TEST_F(ExportRunTest, LowResolutionPhotosAreReported)
{
    // 300 source pixels across a photo printed 15 inches wide: 20 pixels per inch. 3300
    // across 15 inches is 220 and passes.
    auto small = std::make_shared<PoolPhoto>(*picturedPhoto("small", solidPicture(300, 200, kRed)));
    auto large = std::make_shared<PoolPhoto>(*picturedPhoto("large", solidPicture(3300, 2200, kBlue)));
    Album album = plainAlbum(1);
    album.photos = PhotoList(std::vector<PhotoRef>{small, large});
    // A 3:2 photo filling a 10 × 10 inch page is scaled to 10 inches high and so 15 wide. The
    // large photo is used on both spreads and must not be reported on either.
    album.spreads =
        SpreadList(std::vector<SpreadRef>{spread({frameAt("l-1", 0, 0, 100, 100, large)}, {}, "a"),
                                          spread({frameAt("l-1", 0, 0, 50, 50), frameAt("l-2", 0, 0, 100, 100, large)},
                                                 {frameAt("r-1", 0, 0, 100, 100, small)}, "b")});
    dialogs.answer({exportFolder()});
    ExportOptions options;
    options.dpi = 100;
    const ExportOutcome outcome = exportWith(album, options);
    ASSERT_EQ(outcome.lowResolution.size(), 1u);
    const LowResolutionPhoto& low = outcome.lowResolution[0];
    // Spreads are counted from 0 here, so the second spread, "b", is 1.
    EXPECT_EQ(low.spreadIndex, 1);
    EXPECT_EQ(low.frame, 2) << "numbered as the badges count";
    EXPECT_EQ(low.photoName, QStringLiteral("small.png"));
    // The value is source pixels per printed inch, 300 / 15 = 20, and does not depend on the 100
    // dpi chosen for the export.
    EXPECT_NEAR(low.effectiveDpi, 20, 1e-9);
}

} // namespace
