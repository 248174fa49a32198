// Opening an album of 300 photos from the recent list until the photo pool shows its first
// screen of thumbnails, in one run.
//
// open:  the recent project opened through the session (store read, pool rebuilt) with the
//        pool panel on screen, until every card the panel shows has its thumbnail decoded.
// floor: the same rows read with plain SQL and the thumbnails of that many cards decoded one
//        after another with QImage.
// The thumbnails are real photographs (/usr/share/backgrounds) reduced to 400 pixels; half
// the photos have a path on disk, half hold a display copy and their bytes.
//
// usage: open_bench [--runs N]
#include "BenchSupport.h"
#include "bus/CommandBus.h"
#include "bus/DesktopLauncher.h"
#include "bus/ScriptedDialogs.h"
#include "document/BlankSpread.h"
#include "session/BusProjectFiles.h"
#include "session/DesignerSession.h"
#include "session/Preferences.h"
#include "session/SqliteProjectStore.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoImages.h"
#include "ui/pool/PoolMasonryView.h"
#include "ui/pool/PoolPanel.h"
#include "ui/pool/PoolPhotoModel.h"

#include <QApplication>
#include <QBuffer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quillory;
using namespace quillory::bench;

namespace {

constexpr int kPhotos = 300;
constexpr int kSpreads = 40;
constexpr qint64 kTimeoutMs = 20000;

Bytes jpegOf(const QString& path, int width)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    reader.setScaledSize(QSize(width, std::max(1, size.height() * width / std::max(1, size.width()))));
    const QImage image = reader.read();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 82);
    return std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
}

Album benchAlbum(const QStringList& photographs)
{
    // Each photograph gives its copies once; photos cycle through them.
    std::vector<Bytes> thumbs, displays;
    for (const QString& path : photographs) {
        thumbs.push_back(jpegOf(path, 400));
        displays.push_back(jpegOf(path, 1400));
    }
    std::vector<PhotoRef> photos;
    for (int i = 0; i < kPhotos; ++i) {
        const std::size_t source = std::size_t(i) % photographs.size();
        auto photo = std::make_shared<PoolPhoto>();
        photo->id = "photo" + std::to_string(i);
        photo->name = "IMG_" + std::to_string(1000 + i) + ".jpg";
        photo->size = 8.0e6 + i;
        photo->aspectRatio = 1.5;
        photo->thumbBlob = thumbs[source];
        if (i % 2 == 0) {
            photo->path = photographs[qsizetype(source)].toStdString();
        } else {
            photo->displayBlob = displays[source];
            photo->file = displays[source];
            photo->fileType = "image/jpeg";
        }
        photos.push_back(photo);
    }
    Album album;
    album.settings.name = "Wedding";
    album.settings.size = "12x8";
    std::vector<SpreadRef> spreads;
    for (int s = 0; s < kSpreads; ++s)
        spreads.push_back(std::make_shared<Spread>(makeSpread(&album.settings)));
    album.photos = PhotoList(std::move(photos));
    album.spreads = SpreadList(std::move(spreads));
    return album;
}

// One opening with everything made fresh; answers the milliseconds until the first screen of
// the pool shows thumbnails, and how many cards that screen holds. -1 on a timeout.
double openOnce(const QString& profile, const QString& key, int& cards)
{
    Preferences preferences(profile + QStringLiteral("/settings.ini"));
    ScriptedDialogs dialogs;
    NoDesktop desktop;
    CommandBus bus(dialogs, desktop, profile + QStringLiteral("/photo-renditions"));
    SqliteProjectStore store(profile + QStringLiteral("/albumkeep.sqlite"));
    BusProjectFiles files(bus);
    DesignerSession session(store, files, preferences);
    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};

    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pool = new PoolPanel(services, &window);
    layout->addWidget(pool);
    layout->addStretch();
    window.resize(1400, 900);
    window.show();
    // The listing finishes on this thread: wait with the events running.
    QFuture<void> listing = session.project().reloadRecentProjects();
    while (!listing.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    QElapsedTimer timer;
    timer.start();
    session.project().openRecent(key);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (session.hasAlbum() && session.photos().size() == kPhotos) {
            const QList<int> rows = pool->thumbnails().visibleRows();
            const bool shown = !rows.isEmpty() && std::all_of(rows.begin(), rows.end(), [&](int row) {
                const PhotoRef photo = pool->model().photoAt(row);
                return photo && !images.peek(photo->id, PhotoImages::Quality::Thumbnail).isNull();
            });
            if (shown) {
                cards = int(rows.size());
                return timer.nsecsElapsed() / 1.0e6;
            }
        }
        if (timer.elapsed() > kTimeoutMs)
            return -1;
        QThread::usleep(200);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int runs = 7;
    const QStringList arguments = app.arguments();
    if (const auto at = arguments.indexOf(QStringLiteral("--runs")); at > 0 && at + 1 < arguments.size())
        runs = std::max(1, arguments[at + 1].toInt());

    const QStringList photographs = installedPhotographs();
    if (photographs.isEmpty()) {
        std::fprintf(stderr, "open_bench: no photographs under /usr/share/backgrounds (mate-backgrounds)\n");
        return 2;
    }
    QTemporaryDir profile;
    const QString key = QStringLiteral("proj_bench");
    const Album album = benchAlbum(photographs);
    {
        SqliteProjectStore store(profile.filePath(QStringLiteral("albumkeep.sqlite")));
        store.saveAlbum(key, album, QList<PhotoRef>(album.photos.begin(), album.photos.end())).waitForFinished();
    }

    auto floorDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
    floorDb.setDatabaseName(profile.filePath(QStringLiteral("albumkeep.sqlite")));
    floorDb.open();

    std::vector<double> opens, floors;
    int cards = 0;
    for (int run = 0; run < runs; ++run) {
        const double ms = openOnce(profile.path(), key, cards);
        if (ms < 0) {
            std::fprintf(stderr, "open_bench: the pool did not show its thumbnails within %lld ms\n", kTimeoutMs);
            return 1;
        }
        opens.push_back(ms);

        QElapsedTimer timer;
        timer.start();
        QSqlQuery record(QStringLiteral("SELECT value FROM project WHERE key = 'proj_bench'"), floorDb);
        record.next();
        QSqlQuery bytes(floorDb);
        bytes.prepare(QStringLiteral("SELECT type, bytes FROM photos WHERE key = ?"));
        for (int i = 0; i < kPhotos; ++i)
            for (const char* suffix : {"", ".thumb", ".display"}) {
                bytes.bindValue(0, QStringLiteral("photo%1%2").arg(i).arg(QLatin1String(suffix)));
                bytes.exec();
                if (bytes.next() && i < cards && QLatin1String(suffix) == QLatin1String(".thumb"))
                    QImage::fromData(bytes.value(1).toByteArray());
            }
        floors.push_back(timer.nsecsElapsed() / 1.0e6);
    }
    const double o = median(opens), f = median(floors);
    std::printf("open from the recent list: %d photos (real photographs), first screen %d cards; %d runs, medians\n", kPhotos,
                cards, runs);
    std::printf("open until the pool shows its thumbnails  %7.1f ms   floor %6.1f ms   ratio %.2f   (target <= 1000 ms)\n", o, f,
                o / f);
    return 0;
}
