// Print-ready output over a real command bus: the bleed that grows every sheet (and the PDF's
// boxes), the output colour space's profile in JPEG, PNG and PDF files (and none in sRGB), and
// the exported colours read back through that profile against what the editor shows.
#include "bus/BusFixture.h"
#include "imaging/ColourFixtures.h"
#include "imaging/IccProfile.h"
#include "imaging/SrgbConversion.h"
#include "output/CoverPlacements.h"
#include "output/ExportRun.h"
#include "output/OutputFixtures.h"

#include <QColorSpace>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

using namespace quillory;
using namespace quillory::testing;

namespace {

bool haveTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

class PrintReadyExportTest : public BusFixture {
protected:
    QString folder(const QString& name) const
    {
        const QString made = path(name);
        QDir().mkpath(made);
        return made;
    }

    ExportOutcome exportTo(const QString& target, const Album& album, ExportOptions options)
    {
        dialogs.answer({target});
        return runExport(bus, ExportRequest{album, 0, std::move(options), 2}, ExportHooks{});
    }

    QByteArray exportOne(const Album& album, const QString& format, int dpi = 100)
    {
        ExportOptions options;
        options.format = format;
        options.dpi = dpi;
        const QString out = format == QLatin1String("pdf") ? path(QStringLiteral("album.pdf"))
                                                           : folder(QStringLiteral("out-") + QString::number(++runs_));
        const ExportOutcome outcome = exportTo(out, album, options);
        EXPECT_EQ(outcome.kind, ExportOutcome::Kind::Exported) << outcome.notice.toStdString();
        if (format == QLatin1String("pdf"))
            return readFileAt(out);
        const QStringList files = QDir(out).entryList(QDir::Files, QDir::Name);
        return files.isEmpty() ? QByteArray() : readFileAt(out + QLatin1Char('/') + files.first());
    }

    static QByteArray readFileAt(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A red photo filling the left page, a blue right page.
    static Album pageAlbum(std::optional<double> bleed, std::optional<std::string> colourSpace = std::nullopt)
    {
        Album album;
        album.settings = squareAlbum();
        album.settings.bleed = bleed;
        album.settings.colorSpace = std::move(colourSpace);
        const PhotoRef red = picturedPhoto("red", solidPicture(400, 400, kRed));
        album.photos = PhotoList(std::vector<PhotoRef>{red});
        auto s = std::make_shared<Spread>(*spread({frameAt("l-1", 0, 0, 100, 100, red)}, {}));
        s->bgRight = "#1e3cdc";
        album.spreads = SpreadList(std::vector<SpreadRef>{s});
        return album;
    }

    int runs_ = 0;
};

// With 3 mm of bleed at 300 dpi (35 pixels) a 20 × 10 inch spread is 6070 × 3070: the photo on
// the left page's outer edges runs into the bleed, and so does the right page's colour. The
// cover sheet grows alike, and the PDF's page is the sheet with bleed, its trim box inside.
TEST_F(PrintReadyExportTest, BleedGrowsEverySheetAndThePdfKnowsItsTrim)
{
    const QImage plain = QImage::fromData(exportOne(pageAlbum(std::nullopt), QStringLiteral("jpeg"), 300));
    EXPECT_EQ(plain.size(), QSize(6000, 3000)) << "no bleed unless chosen";

    const QImage bled = QImage::fromData(exportOne(pageAlbum(3), QStringLiteral("jpeg"), 300));
    ASSERT_EQ(bled.size(), QSize(6070, 3070));
    EXPECT_TRUE(colourNear(bled, 1, 1535, kRed, 4)) << "the photo reaches the bleed's outer edge";
    EXPECT_TRUE(colourNear(bled, 1500, 1, kRed, 4));
    EXPECT_TRUE(colourNear(bled, 6068, 3068, QColor(0x1e, 0x3c, 0xdc), 4)) << "the page colour fills its bleed";

    Album withCover = pageAlbum(3);
    auto cover = std::make_shared<Spread>();
    cover->id = "cover";
    cover->isCoverKey = true;
    cover->cover.title = "";
    withCover.spreads = SpreadList(std::vector<SpreadRef>{cover});
    const QSize sheet = coverPixelSize(cover->cover, withCover.settings, 300);
    EXPECT_EQ(QImage::fromData(exportOne(withCover, QStringLiteral("jpeg"), 300)).size(), sheet + QSize(70, 70));

    const QByteArray pdf = exportOne(pageAlbum(3), QStringLiteral("pdf"), 300);
    // 6070 × 3070 pixels at 300 dpi: 1456.8 × 736.8 points, 8.4 of them bleed.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 1456.8 736.8] /BleedBox [0 0 1456.8 736.8] /TrimBox [8.4 8.4 1448.4 728.4]"))
        << pdf.mid(pdf.indexOf("/Type /Page "), 300).toStdString();
    if (!haveTool("qpdf"))
        GTEST_SKIP() << "qpdf is needed to read the boxes back";
    QProcess show;
    show.start(QStringLiteral("qpdf"), {QStringLiteral("--show-object=3"), path(QStringLiteral("album.pdf"))});
    ASSERT_TRUE(show.waitForFinished(30000));
    EXPECT_TRUE(show.readAllStandardOutput().contains("/TrimBox [ 8.4 8.4 1448.4 728.4 ]"));
}

// An album printed in Adobe RGB carries the profile in every format; in sRGB, none.
TEST_F(PrintReadyExportTest, TheOutputProfileIsWrittenIntoJpegPngAndPdf)
{
    const struct {
        const char* format;
        const char* marker;
    } formats[] = {{"jpeg", "ICC_PROFILE"}, {"png", "iCCP"}, {"pdf", "/OutputIntents"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        const QString format = QString::fromLatin1(f.format);
        EXPECT_FALSE(exportOne(pageAlbum(std::nullopt), format).contains(f.marker));
        const QByteArray tagged = exportOne(pageAlbum(std::nullopt, "Adobe RGB (1998)"), format);
        EXPECT_TRUE(tagged.contains(f.marker));
        if (format == QLatin1String("pdf")) {
            EXPECT_TRUE(tagged.startsWith("%PDF-1.4\n"));
            EXPECT_TRUE(tagged.contains("/ColorSpace [/ICCBased 3 0 R]"));
            EXPECT_TRUE(tagged.contains("/OutputConditionIdentifier (Adobe RGB \\(1998\\))")) << tagged.left(400).toStdString();
            continue;
        }
        const imaging::EmbeddedIccProfile profile = imaging::readEmbeddedIccProfile(tagged);
        EXPECT_FALSE(profile.bytes.isEmpty()) << profile.problem.toStdString();
        EXPECT_EQ(QImage::fromData(tagged).colorSpace().description(), QStringLiteral("Adobe RGB (1998)"));
    }
    if (!haveTool("exiftool"))
        GTEST_SKIP() << "exiftool is needed to read the JPEG's profile";
    const QString jpeg = path(QStringLiteral("tagged.jpg"));
    QFile out(jpeg);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(exportOne(pageAlbum(std::nullopt, "Adobe RGB (1998)"), QStringLiteral("jpeg")));
    out.close();
    QProcess tool;
    tool.start(QStringLiteral("exiftool"), {QStringLiteral("-s3"), QStringLiteral("-ProfileDescription"), jpeg});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.readAllStandardOutput().trimmed(), QByteArray("Adobe RGB (1998)"));
}

// Patches of 64 colours, exported as JPEG in sRGB and in Adobe RGB: the Adobe RGB file read
// back through its embedded profile shows the sRGB file's colours within CIEDE2000 1.5 on
// average and 3 at the 99th percentile.
TEST_F(PrintReadyExportTest, ExportedColoursReadBackThroughTheirProfileMatchTheEditor)
{
    constexpr int kPatches = 8;
    constexpr int kPatch = 50;
    QImage patches(kPatches * kPatch, kPatches * kPatch, QImage::Format_RGB32);
    const auto colourOf = [](int i) { return QColor::fromHsv((i * 37) % 360, 60 + (i * 53) % 196, 40 + (i * 29) % 216); };
    for (int i = 0; i < kPatches * kPatches; ++i)
        for (int y = 0; y < kPatch; ++y)
            for (int x = 0; x < kPatch; ++x)
                patches.setPixelColor((i % kPatches) * kPatch + x, (i / kPatches) * kPatch + y, colourOf(i));
    const auto albumIn = [&](std::optional<std::string> space) {
        Album album = pageAlbum(std::nullopt, std::move(space));
        const PhotoRef photo = picturedPhoto("patches", patches);
        album.photos = PhotoList(std::vector<PhotoRef>{photo});
        album.spreads = SpreadList(std::vector<SpreadRef>{spread({frameAt("l-1", 0, 0, 100, 100, photo)}, {})});
        return album;
    };
    const QImage screen =
        QImage::fromData(exportOne(albumIn(std::nullopt), QStringLiteral("jpeg"))).convertToFormat(QImage::Format_RGB32);
    const QByteArray printed = exportOne(albumIn("Adobe RGB (1998)"), QStringLiteral("jpeg"));
    QImage readBack = QImage::fromData(printed).convertToFormat(QImage::Format_RGBX8888);
    ASSERT_EQ(readBack.size(), screen.size());
    const auto conversion =
        imaging::SrgbConversion::forProfile(imaging::readEmbeddedIccProfile(printed).bytes, imaging::PixelLayout::Rgbx);
    ASSERT_NE(conversion, nullptr);
    for (int y = 0; y < readBack.height(); ++y)
        conversion->convert(readBack.constScanLine(y), readBack.scanLine(y), readBack.width());

    std::vector<std::pair<QColor, QColor>> pairs;
    const double scale = screen.height() / double(kPatches * kPatch); // the page is the picture
    for (int i = 0; i < kPatches * kPatches; ++i) {
        const int x = int(((i % kPatches) + 0.5) * kPatch * scale);
        const int y = int(((i / kPatches) + 0.5) * kPatch * scale);
        pairs.emplace_back(screen.pixelColor(x, y), readBack.pixelColor(x, y));
    }
    const auto [mean, p99] = imaging::testing::colourDifferences(pairs);
    std::printf("exported Adobe RGB read back: CIEDE2000 mean %.2f, 99th percentile %.2f\n", mean, p99);
    EXPECT_LE(mean, 1.5);
    EXPECT_LE(p99, 3.0);
}

} // namespace
