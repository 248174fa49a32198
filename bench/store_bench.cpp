// Local project store speed on an album of 300 photos and 40 spreads, in one run.
//
// autosave: the record write of an album whose photo bytes are already stored (what every
//           autosave after the first does), against the floor: the same record text put
//           with one SQL statement on a connection of its own.
// open:     reading the album back to a pool whose every photo has its thumbnail, against the
//           floor: reading the same rows with plain SQL.
// Photos carry real 400-pixel JPEG thumbnails; half have a path (thumbnail only), half hold
// a display copy and original bytes as photos imported without a path do.
//
// usage: store_bench [--runs N] [--photos N] [--spreads N]
#include "BenchSupport.h"
#include "document/BlankSpread.h"
#include "document/ProjectRecord.h"
#include "session/SqliteProjectStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quillory;
using namespace quillory::bench;

namespace {

// 300 photos and 40 spreads unless --photos and --spreads say otherwise.
int kPhotos = 300;
int kSpreads = 40;

// Paints a picture that depends only on its arguments, so the same seed draws the same image in
// each run of the bench. The JPEG is written through a buffer into a local byte array, then copied
// into shared, read-only bytes that outlive it.
Bytes jpegBytes(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    // The modulo keeps hues within 0 to 359: seed 10 gives 370 % 360 = 10 here and 910 % 360 = 190
    // for the far end.
    gradient.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 120, 200));
    gradient.setColorAt(1, QColor::fromHsv(seed * 91 % 360, 200, 80));
    painter.fillRect(image.rect(), gradient);
    // Rectangles grow from 20x10 to 59x49 and wrap at the image's edges. At width 400 with seed 1,
    // step 8 starts at (13 + 424) % 400 = 37.
    for (int i = 0; i < 40; ++i)
        painter.fillRect(QRect((seed * 13 + i * 53) % width, (i * 29) % height, 20 + i, 10 + i),
                         QColor::fromHsv((seed + i * 17) % 360, 180, 160));
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 82);
    return std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
}

Album benchAlbum()
{
    std::vector<PhotoRef> photos;
    for (int i = 0; i < kPhotos; ++i) {
        auto photo = std::make_shared<PoolPhoto>();
        photo->id = "photo" + std::to_string(i);
        photo->name = "IMG_" + std::to_string(1000 + i) + ".jpg";
        // A nominal figure that differs from photo to photo; it is not the length of the JPEGs
        // made below.
        photo->size = 8.0e6 + i;
        photo->aspectRatio = 1.5;
        photo->thumbBlob = jpegBytes(400, 267, i);
        if (i % 2 == 0) {
            photo->path = "/photos/" + photo->name;
        } else {
            photo->displayBlob = jpegBytes(1400, 933, i);
            // Both fields share one buffer, so the original bytes here are the 1400-pixel JPEG
            // itself.
            photo->file = photo->displayBlob;
            photo->fileType = "image/jpeg";
        }
        photos.push_back(photo);
    }
    Album album;
    album.settings.name = "Wedding";
    album.settings.size = "12x8";
    std::vector<SpreadRef> spreads;
    for (int s = 0; s < kSpreads; ++s) {
        auto spread = std::make_shared<Spread>(makeSpread(&album.settings));
        std::vector<SlotRef> left, right;
        for (int f = 0; f < 4; ++f) {
            auto slot = std::make_shared<Slot>();
            // Frame numbers stay below 10, so ids do not repeat between spreads: frame 3 of spread
            // 12 is l-123.
            slot->id = "l-" + std::to_string(s * 10 + f);
            slot->x = f * 100;
            slot->w = 95;
            slot->h = 60;
            // Each spread takes eight consecutive photos, four per side, wrapping at the end of
            // the pool. With 300 photos, spread 37 uses 296 to 299 on the left and 0 to 3 on the
            // right.
            slot->image = photos[(s * 8 + f) % kPhotos];
            left.push_back(slot);
            // A separate copy keeps the geometry while the id and image change; sharing the
            // pointer would alter the left frame too.
            auto other = std::make_shared<Slot>(*slot);
            other->id = "r-" + std::to_string(s * 10 + f);
            other->image = photos[(s * 8 + f + 4) % kPhotos];
            right.push_back(other);
        }
        spread->left = SlotList(std::move(left));
        spread->right = SlotList(std::move(right));
        spreads.push_back(spread);
    }
    // The vector is moved only now because the spread loop above still indexes it.
    album.photos = PhotoList(std::move(photos));
    album.spreads = SpreadList(std::move(spreads));
    return album;
}

// Runs the work once and returns wall time, so 2,500,000 ns gives 2.5. Asynchronous work counts in
// full only if the callable waits for it, which is why the store calls below wait inside their
// lambdas.
template <class F>
double millisecondsOf(F&& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1.0e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 15;
    const QStringList arguments = app.arguments();
    // An option given last, without a value, is ignored. Text that is not a number converts to 0
    // and is raised to the minimum, so "--runs abc" means one run.
    if (const auto at = arguments.indexOf(QStringLiteral("--runs")); at > 0 && at + 1 < arguments.size())
        runs = std::max(1, arguments[at + 1].toInt());
    // Eight is the least that gives a spread eight different photos. Both counts must be set
    // before benchAlbum reads them.
    if (const auto at = arguments.indexOf(QStringLiteral("--photos")); at > 0 && at + 1 < arguments.size())
        kPhotos = std::max(8, arguments[at + 1].toInt());
    if (const auto at = arguments.indexOf(QStringLiteral("--spreads")); at > 0 && at + 1 < arguments.size())
        kSpreads = std::max(1, arguments[at + 1].toInt());

    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("albumkeep.sqlite"));
    const Album album = benchAlbum();
    const QString key = QStringLiteral("proj_bench");

    SqliteProjectStore store(file);
    // Hands over every photo once, untimed. Waiting ensures that the save has ended before the
    // floor connection opens and the timed runs begin.
    store.saveAlbum(key, album, QList<PhotoRef>(album.photos.begin(), album.photos.end())).waitForFinished();

    // The floors use a connection of their own on this thread.
    auto floorDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
    floorDb.setDatabaseName(file);
    floorDb.open();
    // SQLite keeps this setting per connection, so it has to be set on this one.
    QSqlQuery(QStringLiteral("PRAGMA synchronous = NORMAL"), floorDb);
    // Made once outside the timing, so the floor measures the SQL write without the cost of
    // building the text.
    const QString recordText = QString::fromStdString(projectRecord(album, QDateTime::currentMSecsSinceEpoch()).dump());

    std::vector<double> autosave, autosaveFloor, open, openFloor, recordMade;
    for (int run = 0; run < runs; ++run) {
        recordMade.push_back(millisecondsOf([&] { projectRecord(album, 1).dump(); }));
        // The empty list names no photos to write, unlike the first save.
        autosave.push_back(millisecondsOf([&] { store.saveAlbum(key, album, {}).waitForFinished(); }));
        autosaveFloor.push_back(millisecondsOf([&] {
            QSqlQuery put(floorDb);
            put.prepare(QStringLiteral("INSERT OR REPLACE INTO project (key, value) VALUES (?, ?)"));
            // A key of its own keeps the floor from replacing the proj_bench record that the open
            // measurements read.
            put.bindValue(0, QStringLiteral("proj_floor"));
            put.bindValue(1, recordText);
            put.exec();
        }));

        std::size_t pool = 0;
        open.push_back(millisecondsOf([&] {
            auto read = store.readProject(key);
            read.waitForFinished();
            pool = read.result()->album.photos.size();
        }));
        // An incomplete read could look fast, so a wrong count ends the bench with an error
        // instead of entering the medians.
        if (pool != static_cast<std::size_t>(kPhotos)) {
            std::fprintf(stderr, "store_bench: the pool came back with %zu photos\n", pool);
            return 1;
        }
        openFloor.push_back(millisecondsOf([&] {
            QSqlQuery record(QStringLiteral("SELECT value FROM project WHERE key = 'proj_bench'"), floorDb);
            record.next();
            QSqlQuery bytes(floorDb);
            bytes.prepare(QStringLiteral("SELECT type, bytes FROM photos WHERE key = ?"));
            // One prepared statement is run three times per photo, 900 lookups for 300 photos,
            // with keys such as photo7.thumb.
            for (int i = 0; i < kPhotos; ++i)
                for (const char* suffix : {"", ".thumb", ".display"}) {
                    bytes.bindValue(0, QStringLiteral("photo%1%2").arg(i).arg(QLatin1String(suffix)));
                    bytes.exec();
                    bytes.next();
                }
        }));
    }

    const double a = median(autosave), af = median(autosaveFloor), o = median(open), of = median(openFloor);
    std::printf("album: %d photos, %d spreads, record %.0f kB; %d runs, medians\n", kPhotos, kSpreads,
                recordText.toUtf8().size() / 1024.0, runs);
    // The targets are only printed; missing one does not change the exit code.
    std::printf("autosave record write   %7.2f ms   floor %6.2f ms   ratio %.2f   (target <= 10 ms)\n", a, af, a / af);
    std::printf("  the whole record's text made afresh: %.2f ms\n", median(recordMade));
    std::printf("open to a usable pool   %7.2f ms   floor %6.2f ms   ratio %.2f   (target <= 1000 ms)\n", o, of, o / of);
    return 0;
}
