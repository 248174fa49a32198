// A wedding-sized album in the whole designer window (offscreen), in one run:
// 2,000 photographs (24-megapixel JPEG originals made from real photographs; the photos'
// files are hard links to a few dozen of them, so every photo has a path of its own) over
// 120 spreads of 8 frames, opened twice:
//
// with originals: from the recent list (local store), the originals at their paths;
// without:        from a light project file whose originals are not at their paths.
//
// For each opening:
//   open        ms from the request until the pool's first screen and the open spread show
//               pictures (the pictures the views draw, read from them), target <= 1000 ms;
//   first screen ms until every pool card and strip picture in view is drawn from a
//               thumbnail: the pool's viewport and the strip's pictures are read pixel by
//               pixel (a card's middle is not the placeholder, no frame of a strip picture is
//               empty), target <= 2000 ms;
//   display     ms until the open spread's display copies are in (with originals; 24 MP),
//               target <= 2000 ms;
//   all display s until every placed photo has its display copy, and the resident memory
//               then, target <= 700 MB;
//   pool scroll the pool scrolled from top to bottom, 120 pixels a step, each step painted:
//               95th percentile ms, target <= 8; then the decoded pictures held against the
//               budget once the decodes settle;
//   strip scroll the strip scrolled from start to end, 96 pixels a step: 95th percentile ms;
//   autosave    the record written to the store (the photos' bytes are stored already):
//               median ms of 7, target <= 10.
//
// Last it writes album30.album and album120.album (light files, originals at their paths)
// into the work folder and prints the farm-bench commands for the PDF export of each at
// 300 dpi: peak memory < 1 GB, time per page of 120 within 10 % of that of 30.
//
// usage: big_album_bench [--work DIR] [--photos N] [--spreads N] [--skip-originals]
#include "BenchScreens.h"
#include "BenchSupport.h"
#include "bus/CommandBus.h"
#include "bus/DesktopLauncher.h"
#include "bus/ScriptedDialogs.h"
#include "document/ProjectRecord.h"
#include "output/AlbumExport.h"
#include "session/BusProjectFiles.h"
#include "session/DesignerSession.h"
#include "session/PhotoServices.h"
#include "session/Preferences.h"
#include "session/SqliteProjectStore.h"
#include "ui/window/MainWindow.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/pool/PoolMasonryView.h"
#include "ui/pool/PoolPanel.h"
#include "ui/pool/PoolPhotoModel.h"
#include "ui/strip/SpreadListModel.h"
#include "ui/strip/SpreadPictureCache.h"
#include "ui/strip/SpreadStrip.h"
#include "ui/strip/SpreadStripView.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quillory;
using namespace quillory::bench;

namespace {

constexpr int kDistinctOriginals = 24;
constexpr int kFramesPerSpread = 8;
constexpr qint64 kTimeoutMs = 60000;
// Every placed photo's display copy from its 24 MP original takes minutes on two cores.
constexpr qint64 kAllDisplayTimeoutMs = 1800000;

struct Options {
    QString work;
    int photos = 2000;
    int spreads = 120;
    bool skipOriginals = false;
};

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The 24-megapixel originals (made once in the work folder), each with its thumbnail.
struct Original {
    QString path;
    Bytes thumbnail;
};

std::vector<Original> makeOriginals(const QString& folder, const QStringList& photographs)
{
    QDir().mkpath(folder);
    std::vector<Original> originals;
    for (int i = 0; i < kDistinctOriginals; ++i) {
        const QString path = QStringLiteral("%1/original_%2.jpg").arg(folder).arg(i, 2, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(path)) {
            QImage source(photographs[i % photographs.size()]);
            // A 3:2 crop, mirrored for the second round so that no two originals are alike.
            const QSize crop = source.width() * 2 > source.height() * 3 ? QSize(source.height() * 3 / 2, source.height())
                                                                        : QSize(source.width(), source.width() * 2 / 3);
            QImage cut =
                source.copy(QRect(QPoint((source.width() - crop.width()) / 2, (source.height() - crop.height()) / 2), crop));
            if (i >= photographs.size())
                cut = cut.mirrored(true, false);
            cut.scaled(6000, 4000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(path, "JPEG", 88);
        }
        QImageReader reader(path);
        reader.setScaledSize(QSize(400, 267));
        originals.push_back({path, jpegBytes(reader.read(), 82)});
    }
    return originals;
}

// The album: photo i is the file IMG_{1000+i}.jpg in `folder` (a hard link to an original
// when `link` is set); photos 0 … 8·spreads − 1 are placed in order, four frames a page.
Album bigAlbum(const Options& options, const std::vector<Original>& originals, const QString& folder, bool link)
{
    QDir().mkpath(folder);
    std::vector<PhotoRef> photos;
    for (int i = 0; i < options.photos; ++i) {
        const Original& original = originals[std::size_t(i) % originals.size()];
        const QString path = QStringLiteral("%1/IMG_%2.jpg").arg(folder).arg(1000 + i);
        if (link && !QFileInfo::exists(path)
            && ::link(QFile::encodeName(original.path).constData(), QFile::encodeName(path).constData()) != 0)
            QFile::copy(original.path, path);
        auto photo = std::make_shared<PoolPhoto>();
        photo->id = "photo" + std::to_string(i);
        photo->name = QStringLiteral("IMG_%1.jpg").arg(1000 + i).toStdString();
        photo->size = double(QFileInfo(original.path).size());
        photo->aspectRatio = 1.5;
        photo->path = path.toStdString();
        photo->thumbBlob = original.thumbnail;
        photo->thumbUrl.bytes = original.thumbnail;
        // As a path import leaves it: shown from the file until its display copy is made.
        photo->url = ImageSource{nullptr, path.toStdString(), 1};
        photos.push_back(photo);
    }
    Album album;
    album.settings.name = "Wedding";
    album.settings.size = "12x8";
    album.settings.unit = "in";
    album.settings.presetFamily = "inch";
    std::vector<SpreadRef> spreads;
    for (int s = 0; s < options.spreads; ++s) {
        auto spread = std::make_shared<Spread>();
        spread->id = "spread" + std::to_string(s);
        for (int f = 0; f < kFramesPerSpread; ++f) {
            auto frame = std::make_shared<Slot>();
            frame->id = spread->id + "-" + std::to_string(f);
            frame->x = 4 + (f % 2) * 48;
            frame->y = 4 + (f % 4) / 2 * 48;
            frame->w = 44;
            frame->h = 44;
            frame->image = photos[std::size_t(s * kFramesPerSpread + f) % photos.size()];
            (f < 4 ? spread->left : spread->right).push_back(frame);
        }
        spreads.push_back(spread);
    }
    album.photos = PhotoList(std::move(photos));
    album.spreads = SpreadList(std::move(spreads));
    return album;
}

// Waits with the events running until `done` holds; the milliseconds since `timer` started,
// or -1 after the timeout.
double until(const QElapsedTimer& timer, const std::function<bool()>& done, qint64 timeoutMs = kTimeoutMs)
{
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (done())
            return timer.nsecsElapsed() / 1.0e6;
        if (timer.elapsed() > timeoutMs)
            return -1;
        QThread::usleep(500);
    }
}

// The designer window over a profile of its own.
struct Designer {
    Preferences preferences;
    ScriptedDialogs dialogs;
    NoDesktop desktop;
    CommandBus bus;
    SqliteProjectStore store;
    BusProjectFiles files{bus};
    DesignerSession session{store, files, preferences};
    PhotoServices photos{session, bus};
    PhotoImages images{&photos.displayLoader()};
    AlbumExport exporter{session, bus};
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState, &bus, &photos, &exporter};
    std::unique_ptr<MainWindow> window;

    explicit Designer(const QString& profile)
        : preferences(profile + QStringLiteral("/settings.ini"))
        , bus(dialogs, desktop, profile + QStringLiteral("/photo-renditions"))
        , store(profile + QStringLiteral("/albumkeep.sqlite"))
    {
        // A returning user: the tips window stays closed.
        preferences.setValue(prefkeys::kTipsSeen, QStringLiteral("1"));
        window = std::make_unique<MainWindow>(services);
        window->resize(1600, 1000);
        window->show();
        session.project().start();
    }
    ~Designer() { window.reset(); }

    PoolPanel* pool() const { return window->findChild<PoolPanel*>(); }
    SpreadStrip* strip() const { return window->findChild<SpreadStrip*>(); }

    std::vector<PhotoRef> openSpreadPhotos() const
    {
        std::vector<PhotoRef> photos;
        if (const SpreadRef spread = session.activeSpread())
            for (const SlotList* page : {&spread->left, &spread->right})
                for (const SlotRef& frame : *page)
                    if (frame->image)
                        photos.push_back(frame->image);
        return photos;
    }

    // The pool's first screen and the open spread have pictures to draw.
    bool picturesShown()
    {
        if (!session.hasAlbum() || !pool())
            return false;
        const QList<int> rows = pool()->thumbnails().visibleRows();
        if (rows.isEmpty())
            return false;
        for (const int row : rows) {
            const PhotoRef photo = pool()->model().photoAt(row);
            if (!photo || images.peek(photo->id, PhotoImages::Quality::Thumbnail).isNull())
                return false;
        }
        for (const PhotoRef& photo : openSpreadPhotos())
            if (images.peek(photo->id, PhotoImages::Quality::Display).isNull())
                return false;
        return true;
    }

    // Every pool card and strip picture in view is drawn from a picture, read from what the
    // views paint.
    bool firstScreenDrawn()
    {
        if (!picturesShown())
            return false;
        // A placeholder card and an empty frame are filled with one colour: a rectangle whose
        // four quarter points all have it is empty.
        const QColor empty = theme::color(session.theme(), PaletteRole::BgTertiary);
        const auto isEmpty = [&](const QImage& image, QRectF rect) {
            for (const QPointF at : {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)}) {
                const QColor c = image.pixelColor(int(rect.x() + at.x() * rect.width()), int(rect.y() + at.y() * rect.height()));
                if (std::abs(c.red() - empty.red()) > 2 || std::abs(c.green() - empty.green()) > 2
                    || std::abs(c.blue() - empty.blue()) > 2)
                    return false;
            }
            return true;
        };
        PoolMasonryView& view = pool()->thumbnails();
        const QImage cards = view.viewport()->grab().toImage();
        const double ratio = cards.devicePixelRatio();
        for (const int row : view.visibleRows()) {
            const QRect card = view.visualRect(view.model()->index(row, 0));
            if (!view.viewport()->rect().contains(card.center()))
                continue;
            if (isEmpty(cards, QRectF(QPointF(card.topLeft()) * ratio, QSizeF(card.size()) * ratio)))
                return false;
        }
        SpreadStrip* s = strip();
        if (!s || s->pictures()->pendingRenders() > 0)
            return false;
        int shown = 0;
        for (int row = 0; row < s->model()->rowCount(); ++row) {
            if (!s->view()->viewport()->rect().contains(s->view()->itemRect(s->model()->index(row)).center()))
                continue;
            const SpreadRef spread = session.spreads()[std::size_t(row)];
            const QImage picture = s->pictures()->picture(spread);
            if (picture.isNull())
                return false;
            for (const PageSide side : kPageSides)
                for (const SlotRef& frame : spread->page(side)) {
                    const QRectF cell(((side == PageSide::Right ? 0.5 : 0) + frame->x / 200.0) * picture.width(),
                                      frame->y / 100.0 * picture.height(), frame->w / 200.0 * picture.width(),
                                      frame->h / 100.0 * picture.height());
                    if (isEmpty(picture, cell))
                        return false;
                }
            ++shown;
        }
        return shown > 0;
    }

    bool openSpreadDisplayCopiesIn()
    {
        for (const PhotoRef& photo : openSpreadPhotos()) {
            const QImage picture = images.peek(photo->id, PhotoImages::Quality::Display);
            if (!photos.displayLoader().readyDisplayUrl(photo->id) || picture.width() <= 400)
                return false;
        }
        return !openSpreadPhotos().empty();
    }

    bool allDisplayCopiesIn()
    {
        for (const SpreadRef& spread : session.spreads())
            for (const SlotList* page : {&spread->left, &spread->right})
                for (const SlotRef& frame : *page)
                    if (frame->image && !photos.displayLoader().readyDisplayUrl(frame->image->id))
                        return false;
        return true;
    }
};

// Scrolls `bar` from its start to its end by `step`, painting `viewport` at each step;
// answers the paint times in ms.
std::vector<double> scrollThrough(QScrollBar* bar, QWidget* viewport, int step)
{
    std::vector<double> steps;
    bar->setValue(bar->minimum());
    QCoreApplication::processEvents();
    for (int value = bar->minimum() + step; value <= bar->maximum() + step - 1; value += step) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue(std::min(value, bar->maximum()));
        viewport->repaint();
        steps.push_back(timer.nsecsElapsed() / 1.0e6);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return steps;
}

void report(const char* what, double ms, double target)
{
    if (ms < 0)
        std::printf("  %-58s timed out\n", what);
    else
        std::printf("  %-58s %9.1f ms   (target <= %.0f ms)\n", what, ms, target);
}

int measure(const QString& label, const QString& profile, const std::function<void(Designer&)>& open, bool originals)
{
    std::printf("%s\n", qPrintable(label));
    Designer designer(profile);
    QFuture<void> listing = designer.session.project().reloadRecentProjects();
    while (!listing.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    QElapsedTimer timer;
    timer.start();
    open(designer);
    report("open: pool's first screen and open spread show pictures", until(timer, [&] { return designer.picturesShown(); }),
           1000);
    if (!designer.picturesShown()) {
        std::printf("  (album open: %d, pool rows in view: %d, open spread photos: %zu)\n", int(designer.session.hasAlbum()),
                    designer.pool() ? int(designer.pool()->thumbnails().visibleRows().size()) : -1,
                    designer.openSpreadPhotos().size());
        return 1;
    }
    report("first screen: every card and strip picture from a thumbnail",
           until(timer, [&] { return designer.firstScreenDrawn(); }), 2000);
    if (!designer.firstScreenDrawn())
        return 1;
    if (originals)
        report("the open spread's display copies (24 MP originals)",
               until(timer, [&] { return designer.openSpreadDisplayCopiesIn(); }), 2000);
    if (originals && !designer.openSpreadDisplayCopiesIn()) {
        for (const PhotoRef& photo : designer.openSpreadPhotos())
            std::printf("  (%s: loader %s, decoded display %d px wide)\n", photo->id.c_str(),
                        designer.photos.displayLoader().readyDisplayUrl(photo->id) ? "ready" : "not ready",
                        designer.images.decoded(photo->id, PhotoImages::Quality::Display).width());
        return 1;
    }
    const double all = until(
        timer, [&] { return designer.allDisplayCopiesIn() && designer.images.pendingDecodes() == 0; }, kAllDisplayTimeoutMs);
    std::printf("  %-58s %9.1f s    resident %6.0f MB   (target <= 700 MB)\n", "every placed photo's display copy made",
                all / 1000, residentMegabytes());

    PoolMasonryView& pool = designer.pool()->thumbnails();
    const std::vector<double> poolSteps = scrollThrough(pool.verticalScrollBar(), pool.viewport(), 120);
    QElapsedTimer settle;
    settle.start();
    until(settle, [&] { return designer.images.pendingDecodes() == 0; });
    if (!poolSteps.empty())
        std::printf("  %-58s p95 %5.2f ms  median %5.2f ms  (%zu steps; target p95 <= 8 ms)\n", "pool scrolled top to bottom",
                    percentile(poolSteps, 95), median(poolSteps), poolSteps.size());
    std::printf("  %-58s %6.0f MB of %4.0f MB budget   resident %6.0f MB\n", "decoded pictures held after the scroll",
                designer.images.heldBytes() / 1048576.0, designer.images.budgetBytes() / 1048576.0, residentMegabytes());

    SpreadStripView* strip = designer.strip()->view();
    const std::vector<double> stripSteps = scrollThrough(strip->horizontalScrollBar(), strip->viewport(), 96);
    if (!stripSteps.empty())
        std::printf("  %-58s p95 %5.2f ms  median %5.2f ms  (%zu steps; target p95 <= 8 ms)\n", "strip scrolled start to end",
                    percentile(stripSteps, 95), median(stripSteps), stripSteps.size());

    // The record alone, as the autosave writes it once the photos' bytes are stored.
    const QString key = designer.session.project().currentProjectKey().value_or(QStringLiteral("proj_big"));
    const Album album{*designer.session.settings(), designer.session.photos(), designer.session.spreads()};
    std::vector<double> saves;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer save;
        save.start();
        designer.store.saveAlbum(key, album, {}).waitForFinished();
        saves.push_back(save.nsecsElapsed() / 1.0e6);
    }
    report("autosave of the record (median of 7)", median(saves), 10);
    QElapsedTimer text;
    text.start();
    const std::size_t bytes = projectRecord(album, 1).dump().size();
    std::printf("  %-58s %9.1f ms   (%.0f kB)\n", "the whole record's text made afresh", text.nsecsElapsed() / 1.0e6,
                bytes / 1024.0);
    return 0;
}

QString writeLightFile(const Album& album, const QString& path)
{
    Preferences preferences(QFileInfo(path).dir().filePath(QStringLiteral("writer.ini")));
    ScriptedDialogs dialogs;
    NoDesktop desktop;
    QTemporaryDir renditions;
    CommandBus bus(dialogs, desktop, renditions.path());
    BusProjectFiles files(bus);
    dialogs.answer({path});
    QFuture<FileSaveOutcome> saved = files.saveToFile(album, true, QFileInfo(path).completeBaseName());
    while (!saved.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    Options options;
    const QStringList arguments = app.arguments();
    const auto value = [&](const char* name) -> QString {
        const auto at = arguments.indexOf(QLatin1String(name));
        return at > 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
    };
    QTemporaryDir scratch;
    options.work = value("--work").isEmpty() ? scratch.path() : value("--work");
    if (!value("--photos").isEmpty())
        options.photos = std::max(16, value("--photos").toInt());
    if (!value("--spreads").isEmpty())
        options.spreads = std::max(1, value("--spreads").toInt());
    options.skipOriginals = arguments.contains(QStringLiteral("--skip-originals"));

    const QStringList photographs = installedPhotographs();
    if (photographs.isEmpty()) {
        std::fprintf(stderr, "big_album_bench: no photographs under /usr/share/backgrounds (mate-backgrounds)\n");
        return 2;
    }
    std::fprintf(stderr, "making %d originals of 24 MP in %s …\n", kDistinctOriginals, qPrintable(options.work));
    const std::vector<Original> originals = makeOriginals(options.work + QStringLiteral("/originals"), photographs);
    std::printf("album: %d photos (24 MP JPEG originals from real photographs), %d spreads of %d frames\n", options.photos,
                options.spreads, kFramesPerSpread);

    const Album present = bigAlbum(options, originals, options.work + QStringLiteral("/photos"), true);
    if (!options.skipOriginals) {
        QTemporaryDir profile;
        {
            SqliteProjectStore store(profile.filePath(QStringLiteral("albumkeep.sqlite")));
            store.saveAlbum(QStringLiteral("proj_big"), present, QList<PhotoRef>(present.photos.begin(), present.photos.end()))
                .waitForFinished();
        }
        measure(
            QStringLiteral("with originals, opened from the recent list:"), profile.path(),
            [](Designer& d) { d.session.project().openRecent(QStringLiteral("proj_big")); }, true);
    }
    {
        const Album missing = bigAlbum(options, originals, options.work + QStringLiteral("/elsewhere"), false);
        const QString file = writeLightFile(missing, options.work + QStringLiteral("/without-originals.album"));
        QTemporaryDir profile;
        measure(
            QStringLiteral("without originals, opened from a light project file:"), profile.path(),
            [file](Designer& d) {
                d.dialogs.answer({file});
                d.session.project().openFile();
            },
            false);
    }

    // The PDF export of 30 and of all spreads, timed whole by farm-bench.
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/quillory-cli");
    std::printf(
        "\nthe PDF export at 300 dpi, timed by farm-bench (peak memory < 1 GB; time per page of %d within 10 %% of 30):\n",
        options.spreads);
    for (const int count : {30, options.spreads}) {
        Album part = present;
        part.spreads = SpreadList(std::vector<SpreadRef>(
            present.spreads.begin(), present.spreads.begin() + std::min<qsizetype>(count, present.spreads.size())));
        const QString file = writeLightFile(part, options.work + QStringLiteral("/album%1.album").arg(count));
        std::printf("  farm-bench -n 3 --timeout 3600 -- %s export %s --format pdf --out %s/album%d.pdf\n",
                    qPrintable(QDir::cleanPath(cli)), qPrintable(file), qPrintable(options.work), count);
    }
    return 0;
}
