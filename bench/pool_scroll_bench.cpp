// Scrolling the photo pool: paint time of the thumbnails' viewport per scroll step, against the
// floor of drawing the same number of pictures with plain QPainter::drawImage.
//
// A pool of N photos (default 2000) whose thumbnails are made from the real photographs under
// /usr/share/backgrounds (400 pixels on the longer side, JPEG, as the import makes them) is
// shown in the pool panel at its default size and scrolled from top to bottom in steps of
// three scroll lines. After each step the viewport is rendered into an image twice: right
// after the step (cards whose thumbnails are not decoded yet show their placeholder and ask
// for them) and again once the decodes have finished (the newly visible cards are scaled
// then). The floor draws the decoded thumbnails of the same cards with drawImage into an image
// of the same size. Figures: median and 95th percentile in milliseconds, and their ratios to
// the floor.
//
// usage: pool_scroll_bench [--photos N] [--height PIXELS] [--columns N] [--source FOLDER]
#include "BenchScreens.h"
#include "BenchSupport.h"
#include "session/DesignerSession.h"
#include "session/Preferences.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/pool/PoolMasonryView.h"
#include "ui/pool/PoolPanel.h"
#include "ui/pool/PoolPhotoModel.h"

#include <QApplication>
#include <QBuffer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QScrollBar>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <numeric>

using namespace quillory;
using namespace quillory::bench;

namespace {

struct Thumbnail {
    QString name;
    Bytes bytes;
    QImage decoded;
};

// 400-pixel JPEG thumbnails of the photographs in `folder`.
std::vector<Thumbnail> thumbnailsFrom(const QString& folder)
{
    std::vector<Thumbnail> thumbnails;
    QDirIterator it(folder, {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        if (!size.isValid())
            continue;
        reader.setScaledSize(size.scaled(400, 400, Qt::KeepAspectRatio));
        const QImage picture = reader.read();
        if (picture.isNull())
            continue;
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPEG", 82);
        thumbnails.push_back({QFileInfo(path).fileName(),
                              std::make_shared<const std::vector<std::uint8_t>>(encoded.cbegin(), encoded.cend()),
                              picture.convertToFormat(QImage::Format_RGB32)});
    }
    return thumbnails;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int count = 2000;
    int height = 820;
    int columns = 2;
    QString source = QStringLiteral("/usr/share/backgrounds");
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--photos"))
            count = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--height"))
            height = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--columns"))
            columns = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--source"))
            source = args[i + 1];
    }
    const std::vector<Thumbnail> thumbnails = thumbnailsFrom(source);
    if (thumbnails.empty()) {
        std::fprintf(stderr, "no photographs found under %s\n", qPrintable(source));
        return 1;
    }
    theme::loadBundledFonts();
    app.setStyleSheet(theme::styleSheet(ThemeName::Light));

    BenchSession bench;
    Preferences& preferences = bench.preferences;
    preferences.setValue(QStringLiteral("poolCols"), QString::number(columns));
    DesignerSession& session = bench.session;
    AlbumSettings settings;
    settings.name = "Scroll";
    settings.size = "12x8";
    session.project().startProject(settings);

    std::vector<PhotoRef> photos;
    photos.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const Thumbnail& thumbnail = thumbnails[std::size_t(i) % thumbnails.size()];
        auto photo = std::make_shared<PoolPhoto>();
        photo->id = "photo" + std::to_string(i);
        photo->name = std::to_string(i) + "-" + thumbnail.name.toStdString();
        photo->size = double(thumbnail.bytes->size() + std::size_t(i));
        photo->aspectRatio = double(thumbnail.decoded.width()) / thumbnail.decoded.height();
        photo->thumbBlob = thumbnail.bytes;
        photos.push_back(photo);
    }
    session.setPhotos(PhotoList(photos));

    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    PoolPanel panel(services);
    // Painted only through render(), so each figure holds the whole work of its paint.
    panel.setAttribute(Qt::WA_DontShowOnScreen);
    panel.resize(panel.panelWidth(), height);
    panel.show();
    QCoreApplication::processEvents();
    PoolMasonryView& view = panel.thumbnails();
    QWidget* viewport = view.viewport();
    const qreal ratio = viewport->devicePixelRatioF();
    QImage target(viewport->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(ratio);
    const auto render = [&] {
        target.fill(Qt::transparent);
        viewport->render(&target);
    };
    const auto waitForDecodes = [&] {
        while (images.pendingDecodes() > 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::usleep(200);
        }
        QCoreApplication::processEvents();
    };

    QScrollBar* bar = view.verticalScrollBar();
    const int step = bar->singleStep() * 3;
    Series onStep, onArrival, floor;
    std::vector<int> visibleCounts;
    for (int position = 0;; position = std::min(bar->maximum(), position + step)) {
        bar->setValue(position);
        QCoreApplication::processEvents();
        onStep.add(timingOf(render));
        waitForDecodes();
        onArrival.add(timingOf(render));

        // The floor: the same cards' pictures drawn plainly at their places.
        const QList<int> rows = view.visibleRows();
        visibleCounts.push_back(int(rows.size()));
        floor.add(timingOf([&] {
            target.fill(Qt::transparent);
            QPainter painter(&target);
            for (int row : rows) {
                const QRect card = view.cardRects()[std::size_t(row)].translated(0, -position);
                painter.drawImage(card, thumbnails[std::size_t(row) % thumbnails.size()].decoded);
            }
        }));
        if (position >= bar->maximum())
            break;
    }

    std::printf("pool scroll: %d photos from %zu photographs, panel %d x %d, %d columns, %zu steps of %d px, "
                "%.1f cards visible on average\n",
                count, thumbnails.size(), panel.width(), height, view.columns(), onStep.wall.size(), step,
                double(std::accumulate(visibleCounts.begin(), visibleCounts.end(), 0)) / double(visibleCounts.size()));
    Series both;
    for (std::size_t i = 0; i < onStep.wall.size(); ++i)
        both.add({onStep.wall[i] + onArrival.wall[i], onStep.cpu[i] + onArrival.cpu[i]});
    for (const bool cpu : {false, true}) {
        const auto pick = [cpu](const Series& series) { return cpu ? series.cpu : series.wall; };
        const double floorMedian = percentile(pick(floor), 0.5);
        const double floorP95 = percentile(pick(floor), 0.95);
        std::printf("%s\n", cpu ? "processor time of the GUI thread:" : "wall time:");
        const auto report = [&](const char* what, const std::vector<double>& values) {
            const double median = percentile(values, 0.5);
            const double p95 = percentile(values, 0.95);
            std::printf("  %-32s median %6.3f ms   p95 %6.3f ms   (floor x%.2f / x%.2f)%s\n", what, median, p95,
                        median / floorMedian, p95 / floorP95, p95 <= 8.0 ? "" : "   above the 8 ms target");
        };
        report("viewport right after the step", pick(onStep));
        report("viewport with new thumbnails", pick(onArrival));
        report("both paints of a step", pick(both));
        std::printf("  %-32s median %6.3f ms   p95 %6.3f ms\n", "floor (plain drawImage)", floorMedian, floorP95);
    }
    return 0;
}
