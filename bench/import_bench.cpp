// Photo import speed against libvips on the same machine, in one run.
//
// Imports N photos of 24 megapixels (6000 x 4000 JPEG) through the pool's import run
// (PhotoImport::importPicked over the real host bus: the host's thumbnail by path, a fresh
// rendition cache each time) and times vipsthumbnail making 400-pixel thumbnails of the same
// files with every processor busy (one process per processor, each on its share of the
// files). The two alternate run by run; the figures are medians, the ratio is what to compare.
//
// The photos are made once in the work folder from a real photograph (or smooth synthetic
// light when none is given or found): the picture scaled to cover 6000 x 4000, each file
// shifted and tinted a little so that no two are alike, saved at JPEG quality 92.
//
// usage: import_bench [--photos N] [--runs N] [--work DIR] [--source PHOTO]
//        import_bench --import-only FOLDER   (one import of every .jpg in FOLDER, for timing
//                                             the whole process from outside)
#include "BenchSupport.h"
#include "bus/CommandBus.h"
#include "bus/DesktopLauncher.h"
#include "bus/ScriptedDialogs.h"
#include "session/BusProjectFiles.h"
#include "session/DesignerSession.h"
#include "session/ImagePipeline.h"
#include "session/PhotoImport.h"
#include "session/Preferences.h"
#include "session/SqliteProjectStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

using namespace quillory;
using namespace quillory::bench;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

QImage syntheticLight()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, kWidth, kHeight);
    gradient.setColorAt(0, QColor(32, 48, 80));
    gradient.setColorAt(1, QColor(224, 192, 144));
    painter.fillRect(image.rect(), gradient);
    return image;
}

// The base picture covering 6000 x 4000 with some margin to shift within.
QImage basePicture(const QString& source)
{
    QImage picture = source.isEmpty() ? QImage() : QImage(source);
    if (picture.isNull()) {
        std::fprintf(stderr, "no photograph found; using synthetic light\n");
        return syntheticLight();
    }
    std::fprintf(stderr, "photos made from %s\n", qPrintable(source));
    const QSize cover = QSize(kWidth + 240, kHeight + 160);
    return picture.scaled(cover, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
}

void makePhotos(const QString& folder, int count, const QString& source)
{
    QDir().mkpath(folder);
    QStringList existing = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files);
    if (existing.size() >= count)
        return;
    std::fprintf(stderr, "making %d photos of %dx%d in %s ...\n", count, kWidth, kHeight, qPrintable(folder));
    const QImage base = basePicture(source);
    QRandomGenerator random(7);
    for (int i = existing.size(); i < count; ++i) {
        const int dx = random.bounded(std::max(1, base.width() - kWidth));
        const int dy = random.bounded(std::max(1, base.height() - kHeight));
        QImage frame = base.copy(dx, dy, kWidth, kHeight);
        if (i % 2)
            frame.mirror(true, false);
        QPainter painter(&frame);
        painter.fillRect(frame.rect(), QColor::fromHsv((i * 37) % 360, 255, 255, 12));
        painter.end();
        QImageWriter writer(QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(i + 1, 4, 10, QLatin1Char('0')));
        writer.setQuality(92);
        if (!writer.write(frame)) {
            std::fprintf(stderr, "could not write a photo: %s\n", qPrintable(writer.errorString()));
            std::exit(2);
        }
    }
}

QStringList photosIn(const QString& folder)
{
    QStringList paths;
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        paths << QDir(folder).filePath(name);
    return paths;
}

// One import run of `paths` into a new album, with a rendition cache of its own. Answers the
// seconds taken; the pool must hold every photo.
double importOnce(const QStringList& paths)
{
    QTemporaryDir scratch;
    Preferences preferences(scratch.filePath(QStringLiteral("settings.ini")));
    ScriptedDialogs dialogs;
    NoDesktop desktop;
    CommandBus bus(dialogs, desktop, scratch.filePath(QStringLiteral("photo-renditions")));
    SqliteProjectStore store(scratch.filePath(QStringLiteral("albumkeep.sqlite")));
    BusProjectFiles files(bus);
    DesignerSession session(store, files, preferences);
    ImagePipeline pipeline(bus);
    PhotoImport imports(session, pipeline, bus);
    imports.setVisibilityGate({}); // no window to wait for

    AlbumSettings settings;
    settings.name = "Bench";
    settings.size = "12x8";
    session.project().startProject(settings);

    QList<PickedFile> picked;
    for (const QString& path : paths)
        picked.append(PickedFile{path, QFileInfo(path).fileName(), double(QFileInfo(path).size())});

    QElapsedTimer timer;
    timer.start();
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(imports.importPicked(picked));
    if (!watcher.isFinished())
        loop.exec();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (session.photos().size() != std::size_t(paths.size())) {
        std::fprintf(stderr, "only %zu of %lld photos were imported\n", session.photos().size(), qlonglong(paths.size()));
        std::exit(1);
    }
    return seconds;
}

// vipsthumbnail over `paths`, one process per processor, each on every n-th file.
double vipsOnce(const QStringList& paths, int processes)
{
    QTemporaryDir out;
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<QProcess>> running;
    for (int p = 0; p < processes; ++p) {
        QStringList arguments{QStringLiteral("-s"), QStringLiteral("400"), QStringLiteral("-o"),
                              out.path() + QStringLiteral("/%s.jpg[Q=82,subsample-mode=off,strip]")};
        for (qsizetype i = p; i < paths.size(); i += processes)
            arguments << paths[i];
        auto process = std::make_unique<QProcess>();
        process->start(QStringLiteral("vipsthumbnail"), arguments);
        running.push_back(std::move(process));
    }
    for (auto& process : running) {
        if (!process->waitForFinished(-1) || process->exitCode() != 0) {
            std::fprintf(stderr, "vipsthumbnail failed: %s\n", process->readAllStandardError().constData());
            std::exit(1);
        }
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (QDir(out.path()).entryList(QDir::Files).size() != paths.size()) {
        std::fprintf(stderr, "vipsthumbnail made too few thumbnails\n");
        std::exit(1);
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    const auto option = [&](const QString& name, const QString& fallback) {
        const qsizetype at = arguments.indexOf(name);
        return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : fallback;
    };

    if (const QString folder = option(QStringLiteral("--import-only"), QString()); !folder.isEmpty()) {
        const QStringList paths = photosIn(folder);
        const double seconds = importOnce(paths);
        std::printf("%lld photos in %.2f s: %.1f photos/s\n", qlonglong(paths.size()), seconds, paths.size() / seconds);
        return 0;
    }

    const int count = option(QStringLiteral("--photos"), QStringLiteral("200")).toInt();
    const int runs = std::max(1, option(QStringLiteral("--runs"), QStringLiteral("3")).toInt());
    const QString work = option(QStringLiteral("--work"), QDir::tempPath() + QStringLiteral("/quillory-bench-import"));
    const QString source = option(QStringLiteral("--source"), largestInstalledPhotograph());
    if (QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail")).isEmpty()) {
        std::fprintf(stderr, "import_bench: vipsthumbnail is missing (scripts/setup installs libvips-tools)\n");
        return 2;
    }
    const QString folder = work + QStringLiteral("/photos-%1").arg(count);
    makePhotos(folder, count, source);
    const QStringList paths = photosIn(folder).mid(0, count);
    const int processors = std::max(1, QThread::idealThreadCount());

    std::printf("import benchmark: %d photos of %dx%d JPEG, %d processors, %d runs (median)\n", int(paths.size()), kWidth,
                kHeight, processors, runs);
    std::vector<double> ours, vips;
    vipsOnce(paths.mid(0, 4), processors); // warm-up: both read the same files from a warm disk cache
    importOnce(paths.mid(0, 4));
    for (int run = 0; run < runs; ++run) {
        ours.push_back(importOnce(paths));
        vips.push_back(vipsOnce(paths, processors));
        std::fprintf(stderr, "run %d: import %.2f s, vipsthumbnail %.2f s\n", run + 1, ours.back(), vips.back());
    }
    const double a = median(ours);
    const double b = median(vips);
    std::printf("importPicked (thumbnail by path)   %6.2f s   %6.1f photos/s\n", a, paths.size() / a);
    std::printf("vipsthumbnail -s 400, %d processes  %6.2f s   %6.1f photos/s\n", processors, b, paths.size() / b);
    std::printf("time ratio import / vipsthumbnail  %.2f  (lower is better for quillory)\n", a / b);
    return 0;
}
