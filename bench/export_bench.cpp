// Export speed and quality against the floor of the same machine, in one run.
//
// Single spread: one 12 x 12 inch spread at 300 dpi (7200 x 3600) with six frames filled
// from 24-megapixel JPEG originals, exported to a JPEG file at quality 1 by the export run
// (the host reads the originals, they are decoded at the size drawn, the spread is drawn,
// encoded and written) against the floor: djpeg decoding the six originals at the DCT
// scales the export uses, plus cjpeg encoding one 7200 x 3600 picture at quality 100
// without chroma subsampling. Runs alternate; the figures are medians and the ratio is
// what to compare.
//
// Quality: PSNR of that export against the same spread composed by ImageMagick (each
// original resized with -filter Lanczos to its drawn size, cropped to its frame and placed
// at the same pixel), over the frames' inside, 8 pixels away from their edges.
//
// Album: writes a 30-spread album (a light project file whose photos are found by path),
// checks that the JPEG files of the whole album are byte for byte those of exporting each
// spread alone, and prints the farm-bench commands that time the whole CLI export.
//
// Colour: the same spread from the same originals carrying an Adobe RGB (1998) profile (the
// pixels untouched, so every photo is converted on its way to the page), and the untagged
// spread printed in Adobe RGB (every row of the sheet converted), each against the plain
// export, runs alternating.
//
// The photos are made once in the work folder from a real photograph (as import_bench does).
//
// usage: export_bench [--runs N] [--work DIR] [--source PHOTO] [--cli PATH] [--skip-quality]
#include "BenchSupport.h"
#include "bus/CommandBus.h"
#include "bus/DesktopLauncher.h"
#include "bus/ScriptedDialogs.h"
#include "document/ProjectFile.h"
#include "imaging/ImageDecoder.h"
#include "output/ExportRun.h"
#include "output/ProfileEmbedding.h"
#include "imaging/OutputProfile.h"
#include "output/SpreadPlacements.h"
#include "ui/Theme.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace quillory;
using namespace quillory::bench;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kDpi = 300;
constexpr int kAlbumSpreads = 30;
constexpr int kAlbumPhotos = 12;

// 24-megapixel photos made from one photograph: each a different part, mirrored every
// other time and tinted a little, saved at JPEG quality 92.
QStringList makePhotos(const QString& folder, int count, const QString& source)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(i + 1, 4, 10, QLatin1Char('0'));
    if (std::all_of(paths.begin(), paths.end(), [](const QString& p) { return QFileInfo::exists(p); }))
        return paths;
    QImage base = source.isEmpty() ? QImage() : QImage(source);
    if (base.isNull()) {
        std::fprintf(stderr, "export_bench: no photograph found (give --source)\n");
        std::exit(2);
    }
    std::fprintf(stderr, "making %d photos of %dx%d from %s ...\n", count, kWidth, kHeight, qPrintable(source));
    base = base.scaled(QSize(kWidth + 600, kHeight + 400), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
               .convertToFormat(QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int i = 0; i < count; ++i) {
        QImage frame = base.copy(random.bounded(base.width() - kWidth), random.bounded(base.height() - kHeight), kWidth, kHeight);
        if (i % 2)
            frame.mirror(true, false);
        QPainter painter(&frame);
        painter.fillRect(frame.rect(), QColor::fromHsv((i * 37) % 360, 255, 255, 14));
        painter.end();
        QImageWriter writer(paths[i]);
        writer.setQuality(92);
        if (!writer.write(frame)) {
            std::fprintf(stderr, "export_bench: could not write %s\n", qPrintable(paths[i]));
            std::exit(2);
        }
    }
    return paths;
}

QByteArray thumbnailOf(const QString& path)
{
    QImageReader reader(path);
    reader.setScaledSize(QSize(400, 267));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    reader.read().save(&buffer, "JPEG", 80);
    return bytes;
}

PhotoRef originalPhoto(const QString& path, const QByteArray& thumbnail)
{
    auto photo = std::make_shared<PoolPhoto>();
    photo->id = QFileInfo(path).baseName().toStdString();
    photo->name = QFileInfo(path).fileName().toStdString();
    photo->size = double(QFileInfo(path).size());
    photo->aspectRatio = double(kWidth) / kHeight;
    photo->path = path.toStdString();
    photo->thumbBlob = std::make_shared<const std::vector<std::uint8_t>>(thumbnail.cbegin(), thumbnail.cend());
    photo->thumbUrl.bytes = photo->thumbBlob;
    photo->url.bytes = photo->thumbBlob;
    photo->needsFull = true;
    return photo;
}

// Copies of `paths` in `folder` with an Adobe RGB profile in APP2 segments: Debian's colord
// profile when installed, else the one the application makes.
QStringList taggedCopies(const QStringList& paths, const QString& folder)
{
    QDir().mkpath(folder);
    QFile installed(QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc"));
    const QByteArray profile =
        installed.open(QIODevice::ReadOnly) ? installed.readAll() : imaging::OutputProfile::adobeRgb()->bytes();
    QStringList tagged;
    for (const QString& path : paths) {
        const QString copy = folder + QLatin1Char('/') + QFileInfo(path).fileName();
        if (!QFileInfo::exists(copy)) {
            QFile in(path);
            QFile out(copy);
            if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
                std::fprintf(stderr, "export_bench: cannot write %s\n", qPrintable(copy));
                std::exit(1);
            }
            out.write(jpegWithIccProfile(in.readAll(), profile));
        }
        tagged << copy;
    }
    return tagged;
}

SlotRef frameOf(const std::string& id, double x, double y, double w, double h, PhotoRef photo)
{
    auto f = std::make_shared<Slot>();
    f->id = id;
    f->x = x;
    f->y = y;
    f->w = w;
    f->h = h;
    f->image = std::move(photo);
    return f;
}

// Six frames: a tall one and two squares on the left page, a wide one and two squares on
// the right.
SpreadRef sixFrameSpread(const std::vector<PhotoRef>& photos, std::size_t first, const std::string& id)
{
    const auto p = [&](std::size_t i) { return photos[(first + i) % photos.size()]; };
    auto s = std::make_shared<Spread>();
    s->id = id;
    s->left = {frameOf("l-1", 0, 0, 50, 100, p(0)), frameOf("l-2", 50, 0, 50, 50, p(1)), frameOf("l-3", 50, 50, 50, 50, p(2))};
    s->right = {frameOf("r-1", 0, 0, 100, 50, p(3)), frameOf("r-2", 0, 50, 50, 50, p(4)), frameOf("r-3", 50, 50, 50, 50, p(5))};
    return s;
}

AlbumSettings twelveInchSquare()
{
    AlbumSettings settings;
    settings.name = "Bench";
    settings.size = "12x12";
    return settings;
}

double runProcess(const QString& program, const QStringList& arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        std::exit(1);
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

// One export of the spread into `folder` through the export run; answers the seconds. With
// `discard`, the encoded file is dropped instead of written, so the figure is the reading,
// decoding, drawing and encoding the floor is made of.
double exportOnce(const Album& album, const QString& folder, bool discard = false)
{
    ScriptedDialogs dialogs;
    NoDesktop desktop;
    CommandBus bus(dialogs, desktop, folder + QStringLiteral("/cache"));
    if (discard)
        bus.add(QStringLiteral("write_image_file"), CommandBus::Runs::Main,
                [](const BusRequest&) -> CommandBus::Prepared { return BusResult::null(); });
    dialogs.answer({folder});
    ExportRequest request;
    request.album = album;
    request.options.scope = QStringLiteral("current");
    ExportHooks hooks;
    hooks.resolveConflicts = [](int) { return ConflictAnswer::Replace; };
    QElapsedTimer timer;
    timer.start();
    const ExportOutcome outcome = runExport(bus, request, hooks);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (outcome.kind != ExportOutcome::Kind::Exported) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(outcome.notice));
        std::exit(1);
    }
    return seconds;
}

struct Placement {
    QString path;
    QSize drawn;
    QPoint pictureTopLeft;
    QRect inside; // the frame's whole pixels
    int eighths = 8;
};

std::vector<Placement> placementsOf(const Album& album)
{
    const SpreadRef& spread = album.spreads[0];
    const QSize canvas = spreadPixelSize(album.settings, kDpi);
    std::vector<QRectF> frames;
    for (const PageSide side : kPageSides)
        for (const SlotRef& f : spread->page(side))
            frames.push_back(framePixelRect(*f, side, canvas));
    const auto placed = placedPhotos(*spread, album.settings, kDpi, [](const PoolPhoto&) { return double(kWidth) / kHeight; });
    std::vector<Placement> out;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const PhotoPlacement& p = placed[i].placement;
        Placement item;
        item.path = QString::fromStdString(*placed[i].photo->path);
        item.drawn = p.pixelSize();
        item.pictureTopLeft = QPoint(int(std::floor(p.centre.x() - p.size.width() / 2 + 0.5)),
                                     int(std::floor(p.centre.y() - p.size.height() / 2 + 0.5)));
        const QRectF f = frames[i];
        item.inside = QRect(QPoint(int(std::ceil(f.left())), int(std::ceil(f.top()))),
                            QPoint(int(std::floor(f.right())) - 1, int(std::floor(f.bottom())) - 1));
        item.eighths = imaging::jpegScaleEighths(kWidth, kHeight, quint32(std::max(item.drawn.width(), item.drawn.height())));
        out.push_back(item);
    }
    return out;
}

double floorOnce(const std::vector<Placement>& placements, const QString& ppm)
{
    double seconds = 0;
    for (const Placement& p : placements)
        seconds += runProcess(QStringLiteral("djpeg"), {QStringLiteral("-scale"), QStringLiteral("%1/8").arg(p.eighths),
                                                        QStringLiteral("-outfile"), QStringLiteral("/dev/null"), p.path});
    seconds += runProcess(QStringLiteral("cjpeg"),
                          {QStringLiteral("-quality"), QStringLiteral("100"), QStringLiteral("-sample"), QStringLiteral("1x1"),
                           QStringLiteral("-outfile"), QStringLiteral("/dev/null"), ppm});
    return seconds;
}

// PSNR over the frames' inside, `inset` pixels from their edges.
double psnr(const QImage& a, const QImage& b, const std::vector<Placement>& placements, int inset)
{
    double squares = 0;
    qint64 samples = 0;
    for (const Placement& p : placements) {
        const QRect area = p.inside.adjusted(inset, inset, -inset, -inset);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = area.left(); x <= area.right(); ++x) {
                const int dr = qRed(ra[x]) - qRed(rb[x]), dg = qGreen(ra[x]) - qGreen(rb[x]), db = qBlue(ra[x]) - qBlue(rb[x]);
                squares += dr * dr + dg * dg + db * db;
                samples += 3;
            }
        }
    }
    const double mse = squares / double(samples);
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

double qualityAgainstImageMagick(const QString& exported, const std::vector<Placement>& placements, const QString& work,
                                 QSize canvas)
{
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (convert.isEmpty()) {
        std::fprintf(stderr, "ImageMagick's convert is missing: no quality figure\n");
        return std::nan("");
    }
    QStringList compose{QStringLiteral("-size"), QStringLiteral("%1x%2").arg(canvas.width()).arg(canvas.height()),
                        QStringLiteral("xc:white")};
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const Placement& p = placements[i];
        const QString piece = QStringLiteral("%1/reference-%2.png").arg(work).arg(i);
        const QPoint offset = p.inside.topLeft() - p.pictureTopLeft;
        runProcess(convert,
                   {p.path, QStringLiteral("-filter"), QStringLiteral("Lanczos"), QStringLiteral("-resize"),
                    QStringLiteral("%1x%2!").arg(p.drawn.width()).arg(p.drawn.height()), QStringLiteral("-crop"),
                    QStringLiteral("%1x%2+%3+%4").arg(p.inside.width()).arg(p.inside.height()).arg(offset.x()).arg(offset.y()),
                    QStringLiteral("+repage"), piece});
        compose << piece << QStringLiteral("-geometry") << QStringLiteral("+%1+%2").arg(p.inside.left()).arg(p.inside.top())
                << QStringLiteral("-composite");
    }
    const QString reference = work + QStringLiteral("/reference.png");
    runProcess(convert, compose << reference);
    const QImage ours = QImage(exported).convertToFormat(QImage::Format_RGB32);
    const QImage theirs = QImage(reference).convertToFormat(QImage::Format_RGB32);
    return psnr(ours, theirs, placements, 8);
}

QString writeAlbumProject(const Album& album, const QString& path)
{
    const std::vector<Bytes> pieces = projectFilePieces(album, std::vector<Bytes>(album.photos.size()), true, 0);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(2);
    }
    for (const Bytes& piece : pieces)
        file.write(reinterpret_cast<const char*>(piece->data()), qint64(piece->size()));
    return path;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    theme::loadBundledFonts();
    const QStringList arguments = QCoreApplication::arguments();
    const auto option = [&](const QString& name, const QString& fallback) {
        const qsizetype at = arguments.indexOf(name);
        return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback;
    };
    const int runs = std::max(1, option(QStringLiteral("--runs"), QStringLiteral("5")).toInt());
    const QString work = option(QStringLiteral("--work"), QDir::tempPath() + QStringLiteral("/quillory-bench-export"));
    const QString source = option(QStringLiteral("--source"), largestInstalledPhotograph());
    const QString cli =
        option(QStringLiteral("--cli"), QCoreApplication::applicationDirPath() + QStringLiteral("/../src/quillory-cli"));
    for (const char* tool : {"djpeg", "cjpeg"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::fprintf(stderr, "export_bench: %s is missing (libjpeg-turbo-progs)\n", tool);
            return 2;
        }

    const QStringList paths = makePhotos(work + QStringLiteral("/photos-24mp"), kAlbumPhotos, source);
    std::vector<PhotoRef> photos;
    for (const QString& path : paths)
        photos.push_back(originalPhoto(path, thumbnailOf(path)));

    // ---- One spread ----------------------------------------------------------------------
    Album single;
    single.settings = twelveInchSquare();
    single.photos = PhotoList(std::vector<PhotoRef>(photos.begin(), photos.begin() + 6));
    single.spreads = SpreadList(std::vector<SpreadRef>{sixFrameSpread(photos, 0, "s1")});
    const std::vector<Placement> placements = placementsOf(single);
    const QString out = work + QStringLiteral("/single");
    QDir().mkpath(out);
    exportOnce(single, out); // warm-up; also the picture the floor encodes
    const QString exported = out + QStringLiteral("/spread_1.jpg");
    const QString ppm = work + QStringLiteral("/spread.ppm");
    QImage(exported).convertToFormat(QImage::Format_RGB888).save(ppm, "PPM");
    floorOnce(placements, ppm);

    std::printf("export benchmark: 12x12 in spread at %d dpi (7200x3600), six 24 MP JPEG originals, JPEG quality 1; "
                "%d processors, %d runs (median)\n",
                kDpi, QThread::idealThreadCount(), runs);
    for (const Placement& p : placements)
        std::printf("  %s drawn %dx%d, decoded at %d/8\n", qPrintable(QFileInfo(p.path).fileName()), p.drawn.width(),
                    p.drawn.height(), p.eighths);
    std::vector<double> ours, whole, floors, ratios;
    for (int run = 0; run < runs; ++run) {
        ours.push_back(exportOnce(single, out, true));
        floors.push_back(floorOnce(placements, ppm));
        whole.push_back(exportOnce(single, out));
        ratios.push_back(ours.back() / floors.back());
        std::fprintf(stderr, "run %d: export %.3f s (with the file written %.3f s), floor %.3f s\n", run + 1, ours.back(),
                     whole.back(), floors.back());
    }
    const double a = median(ours), b = median(floors);
    std::printf("export run: read, decode, draw, encode          %6.3f s\n", a);
    std::printf("floor: djpeg x6 at those scales + cjpeg q100 4:4:4  %6.3f s\n", b);
    std::printf("time ratio export / floor  %.2f  (median of the runs' own ratios %.2f; target <= 1.5)\n", a / b, median(ratios));
    std::printf("the whole export run, the file written too     %6.3f s\n", median(whole));

    // ---- Colour conversion --------------------------------------------------------------------
    {
        const QStringList taggedPaths = taggedCopies(paths.mid(0, 6), work + QStringLiteral("/photos-adobe-rgb"));
        std::vector<PhotoRef> taggedPhotos;
        for (const QString& path : taggedPaths)
            taggedPhotos.push_back(originalPhoto(path, thumbnailOf(path)));
        Album tagged = single;
        tagged.photos = PhotoList(taggedPhotos);
        tagged.spreads = SpreadList(std::vector<SpreadRef>{sixFrameSpread(taggedPhotos, 0, "s1")});
        Album adobeOutput = single;
        adobeOutput.settings.colorSpace = "Adobe RGB (1998)";
        exportOnce(tagged, out, true);
        std::vector<double> plainRuns, taggedRuns, outputRuns;
        for (int run = 0; run < runs; ++run) {
            plainRuns.push_back(exportOnce(single, out, true));
            taggedRuns.push_back(exportOnce(tagged, out, true));
            outputRuns.push_back(exportOnce(adobeOutput, out, true));
        }
        const double plain = median(plainRuns);
        std::printf("colour: photos tagged Adobe RGB, converted as drawn   %6.3f s  ratio to untagged %.2f  (target <= 1.10)\n",
                    median(taggedRuns), median(taggedRuns) / plain);
        std::printf("colour: the spread printed in Adobe RGB (1998)        %6.3f s  ratio to sRGB %.2f\n", median(outputRuns),
                    median(outputRuns) / plain);
    }

    if (!arguments.contains(QStringLiteral("--skip-quality"))) {
        const double quality = qualityAgainstImageMagick(exported, placements, work, spreadPixelSize(single.settings, kDpi));
        std::printf("PSNR against ImageMagick Lanczos composition, frames' inside  %.2f dB  (target >= 40)\n", quality);
    }

    // ---- The album -------------------------------------------------------------------------
    Album album;
    album.settings = twelveInchSquare();
    album.photos = PhotoList(photos);
    std::vector<SpreadRef> spreads;
    for (int i = 0; i < kAlbumSpreads; ++i)
        spreads.push_back(sixFrameSpread(photos, std::size_t(i * 5), "s" + std::to_string(i)));
    album.spreads = SpreadList(std::move(spreads));
    const QString project = writeAlbumProject(album, work + QStringLiteral("/album30.album"));
    if (QFileInfo::exists(cli)) {
        const QString whole = work + QStringLiteral("/album-jpeg");
        const QString alone = work + QStringLiteral("/album-alone");
        QDir(whole).removeRecursively();
        QDir(alone).removeRecursively();
        runProcess(cli, {QStringLiteral("export"), project, QStringLiteral("--format"), QStringLiteral("jpeg"),
                         QStringLiteral("--out"), whole});
        int same = 0;
        const int checked[] = {1, 2, 17, kAlbumSpreads};
        for (const int n : checked) {
            runProcess(cli, {QStringLiteral("export"), project, QStringLiteral("--format"), QStringLiteral("jpeg"),
                             QStringLiteral("--current"), QString::number(n), QStringLiteral("--out"), alone});
            const QString name = QStringLiteral("/spread_%1.jpg").arg(n);
            const QByteArray a1 = fileBytes(whole + name);
            if (!a1.isEmpty() && a1 == fileBytes(alone + name))
                ++same;
        }
        std::printf("album of %d spreads: JPEG files byte for byte those of each spread exported alone: %d of %d checked\n",
                    kAlbumSpreads, same, int(std::size(checked)));
    }
    std::printf("\ntime the whole album with farm-bench (peak memory, cpu and wall per run):\n");
    std::printf("  farm-bench -n 3 --timeout 1800 -- %s export %s --format pdf --out %s/album.pdf\n", qPrintable(cli),
                qPrintable(project), qPrintable(work));
    std::printf("  farm-bench -n 3 --timeout 1800 -- %s export %s --format jpeg --out %s/album-jpeg\n", qPrintable(cli),
                qPrintable(project), qPrintable(work));
    std::printf("  farm-bench -n 5 -- %s export %s --format jpeg --current 1 --out %s/album-alone\n", qPrintable(cli),
                qPrintable(project), qPrintable(work));
    return 0;
}
