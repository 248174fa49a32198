// Spread strip scrolling: paint time per scroll step against a floor, in one run.
//
// A strip of 100 items (the cover and 99 spreads of two to five frames each) filled with
// photos made from the real photographs under /usr/share/backgrounds (thumbnails and display
// copies as an import makes them) is scrolled from one end to the other, one wheel notch
// (120 pixels) per step, offscreen. Each step's time is the scroll plus a full repaint of the
// strip's viewport, measured after a first pass has drawn every picture (the pictures are
// drawn off the GUI thread, so the first pass paints stand-ins; its figures are printed too).
// The floor draws the same visible cached pictures at the same places with plain
// QPainter::drawImage into an image of the viewport's size. Figures: median and 95th
// percentile in milliseconds, and their ratios to the floor; wall time and the GUI thread's
// CPU time (which a loaded machine does not inflate).
//
// usage: strip_scroll_bench [--width PIXELS] [--height STRIP_HEIGHT] [--level 1-4]
#include "session/DesignerSession.h"
#include "session/Preferences.h"
#include "session/ProjectFileApi.h"
#include "session/SqliteProjectStore.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/strip/SpreadListModel.h"
#include "ui/strip/SpreadPictureCache.h"
#include "ui/strip/SpreadStrip.h"
#include "ui/strip/SpreadStripView.h"
#include "ui/strip/StripMetrics.h"

#include <QApplication>
#include <QBuffer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace quillory;

namespace {

constexpr int kSpreads = 100;
constexpr int kStep = 120;

class NoFiles : public ProjectFileApi {
public:
    QFuture<FileSaveOutcome> saveToFile(const Album&, bool, const QString&) override { return {}; }
    QFuture<std::optional<Album>> openFile() override { return {}; }
    QFuture<Album> openPath(const QString&) override { return {}; }
    QFuture<PhotoList> relinkOnOpen(const PhotoList& photos, std::function<void(int, int)>) override
    {
        return QtFuture::makeReadyFuture(photos);
    }
};

Bytes jpeg(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
}

QImage decodeReduced(const QString& path, int longest)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > longest)
        reader.setScaledSize(size.scaled(longest, longest, Qt::KeepAspectRatio));
    return reader.read();
}

// Photos as an import leaves them: a 400-pixel thumbnail and a 1400-pixel display copy.
std::vector<PhotoRef> photographs()
{
    QStringList paths;
    QDirIterator it(QStringLiteral("/usr/share/backgrounds"), {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    std::vector<PhotoRef> photos;
    for (const QString& path : paths) {
        const QImage display = decodeReduced(path, 1400);
        if (display.isNull())
            continue;
        auto photo = std::make_shared<PoolPhoto>();
        photo->id = "p" + std::to_string(photos.size());
        photo->name = QFileInfo(path).fileName().toStdString();
        photo->aspectRatio = double(display.width()) / display.height();
        photo->displayBlob = jpeg(display);
        photo->url.bytes = photo->displayBlob;
        photo->thumbBlob = jpeg(display.scaled(400, 400, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        photos.push_back(photo);
    }
    return photos;
}

SlotRef frame(const std::string& id, double x, double y, double w, double h, const PhotoRef& photo)
{
    auto slot = std::make_shared<Slot>();
    slot->id = id;
    slot->x = x;
    slot->y = y;
    slot->w = w;
    slot->h = h;
    slot->image = photo;
    return slot;
}

SpreadList album(const std::vector<PhotoRef>& photos)
{
    std::vector<SpreadRef> spreads;
    auto cover = std::make_shared<Spread>();
    cover->id = "cover";
    cover->isCoverKey = true;
    cover->cover.backImage = photos[0];
    cover->cover.frontImage = photos[1 % photos.size()];
    cover->cover.title = "Summer";
    cover->cover.eventName = "Wedding";
    cover->cover.vibe = 7;
    spreads.push_back(cover);
    std::size_t next = 0;
    auto photo = [&] { return photos[next++ % photos.size()]; };
    for (int i = 1; i < kSpreads; ++i) {
        auto spread = std::make_shared<Spread>();
        spread->id = "s" + std::to_string(i);
        const std::string n = std::to_string(i);
        switch (i % 3) {
        case 0:
            spread->left = {frame("l-a" + n, 5, 5, 90, 90, photo())};
            spread->right = {frame("r-a" + n, 5, 5, 90, 43, photo()), frame("r-b" + n, 5, 52, 90, 43, photo())};
            break;
        case 1:
            spread->left = {frame("l-a" + n, 0, 0, 100, 100, photo())};
            spread->right = {frame("r-a" + n, 0, 0, 100, 100, photo())};
            break;
        default:
            spread->left = {frame("l-a" + n, 5, 5, 43, 90, photo()), frame("l-b" + n, 52, 5, 43, 90, photo())};
            spread->right = {frame("r-a" + n, 5, 5, 43, 43, photo()), frame("r-b" + n, 52, 5, 43, 43, photo()),
                             frame("r-c" + n, 5, 52, 90, 43, photo())};
        }
        spreads.push_back(spread);
    }
    return SpreadList(std::move(spreads));
}

// CPU time of the calling thread: on a loaded machine, wall time also counts the time other
// processes held the core.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Figures {
    double median = 0;
    double p95 = 0;
};

Figures figures(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    if (ms.empty())
        return {};
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * (ms.size() - 1) + 0.5))]; };
    return {at(0.5), at(0.95)};
}

void settle(SpreadStrip& strip, PhotoImages& images)
{
    // Paints ask for pictures; their drawings and decodes finish in the background.
    for (int round = 0; round < 2000; ++round) {
        strip.view()->viewport()->repaint();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (strip.pictures()->pendingRenders() == 0 && images.pendingDecodes() == 0) {
            strip.view()->viewport()->repaint();
            QCoreApplication::processEvents();
            if (strip.pictures()->pendingRenders() == 0 && images.pendingDecodes() == 0)
                return;
        }
    }
}

// One pass from the left end to the right end; the time of each step's scroll and repaint.
std::vector<double> scrollPass(SpreadStrip& strip, PhotoImages* waitFor, std::vector<double>* cpu = nullptr)
{
    QScrollBar* bar = strip.view()->horizontalScrollBar();
    QWidget* viewport = strip.view()->viewport();
    std::vector<double> ms;
    bar->setValue(0);
    QCoreApplication::processEvents();
    for (int value = 0; value <= bar->maximum(); value += kStep) {
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        bar->setValue(value);
        viewport->repaint();
        ms.push_back(timer.nsecsElapsed() / 1e6);
        if (cpu)
            cpu->push_back(threadCpuMs() - cpuStart);
        if (waitFor)
            settle(strip, *waitFor);
        else
            QCoreApplication::processEvents();
    }
    return ms;
}

// The floor: the pictures visible at each step drawn with plain drawImage.
std::vector<double> floorPass(SpreadStrip& strip, std::vector<double>& cpu)
{
    QScrollBar* bar = strip.view()->horizontalScrollBar();
    SpreadStripView* view = strip.view();
    QImage canvas(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    for (int value = 0; value <= bar->maximum(); value += kStep) {
        bar->setValue(value);
        QCoreApplication::processEvents();
        std::vector<std::pair<QRect, QImage>> visible;
        for (int row = 0; row < strip.model()->rowCount(); ++row) {
            const QRect rect = view->itemRect(strip.model()->index(row));
            if (rect.intersects(view->viewport()->rect()))
                visible.push_back({rect, strip.pictures()->picture(strip.model()->spreadAt(row))});
        }
        QElapsedTimer timer;
        const double cpuStart = threadCpuMs();
        timer.start();
        {
            QPainter painter(&canvas);
            painter.fillRect(canvas.rect(), Qt::white);
            for (const auto& [rect, picture] : visible)
                painter.drawImage(rect.topLeft(), picture);
        }
        ms.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int width = 1400;
    int height = 160;
    int level = 2;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--width"))
            width = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--height"))
            height = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--level"))
            level = args[i + 1].toInt();
    }
    theme::loadBundledFonts();
    app.setStyleSheet(theme::styleSheet(ThemeName::Light));

    QTemporaryDir work;
    Preferences preferences(work.filePath(QStringLiteral("settings.ini")));
    preferences.setValue(strip::kHeightKey, QString::number(height));
    preferences.setValue(strip::kScaleLevelKey, QString::number(level));
    SqliteProjectStore store(work.filePath(QStringLiteral("albumkeep.sqlite")));
    NoFiles files;
    DesignerSession session(store, files, preferences);

    QElapsedTimer prepare;
    prepare.start();
    const std::vector<PhotoRef> photos = photographs();
    if (photos.empty()) {
        std::fprintf(stderr, "no photographs under /usr/share/backgrounds\n");
        return 1;
    }
    AlbumSettings settings;
    settings.name = "Bench";
    settings.size = "12x8";
    session.project().startProject(settings);
    session.setPhotos(PhotoList(photos));
    session.changeSpreads(album(photos));
    std::printf("photos: %zu from /usr/share/backgrounds, prepared in %.0f ms\n", photos.size(), prepare.nsecsElapsed() / 1e6);

    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    SpreadStrip strip(services);
    strip.resize(width, strip.height());
    strip.show();
    QCoreApplication::processEvents();

    QElapsedTimer cold;
    cold.start();
    const std::vector<double> first = scrollPass(strip, &images);
    const double coldMs = cold.nsecsElapsed() / 1e6;
    std::vector<double> stripCpu;
    std::vector<double> floorCpu;
    const std::vector<double> warm = scrollPass(strip, nullptr, &stripCpu);
    const std::vector<double> again = scrollPass(strip, nullptr, &stripCpu);
    std::vector<double> timed = warm;
    timed.insert(timed.end(), again.begin(), again.end());
    std::vector<double> floor = floorPass(strip, floorCpu);
    const std::vector<double> floor2 = floorPass(strip, floorCpu);
    floor.insert(floor.end(), floor2.begin(), floor2.end());

    const Figures stripFig = figures(timed);
    const Figures floorFig = figures(floor);
    const Figures coldFig = figures(first);
    const int visible = strip.view()->viewport()->width();
    std::printf("strip: %d items, viewport %d x %d, picture height %d, %zu steps of %d px per pass\n", strip.model()->rowCount(),
                visible, strip.view()->viewport()->height(), strip.pictureHeight(), warm.size(), kStep);
    std::printf("first pass (pictures drawn in the background meanwhile): median %.2f ms, p95 %.2f ms; "
                "whole pass with every picture drawn %.0f ms\n",
                coldFig.median, coldFig.p95, coldMs);
    std::printf("scroll step, pictures cached:  median %.2f ms, p95 %.2f ms (target p95 <= 8 ms)\n", stripFig.median,
                stripFig.p95);
    std::printf("floor (plain drawImage of the visible pictures): median %.2f ms, p95 %.2f ms\n", floorFig.median, floorFig.p95);
    std::printf("ratio to floor: median %.2f, p95 %.2f\n", stripFig.median / floorFig.median, stripFig.p95 / floorFig.p95);
    const Figures stripCpuFig = figures(stripCpu);
    const Figures floorCpuFig = figures(floorCpu);
    std::printf("GUI-thread CPU per step: strip median %.2f ms, p95 %.2f ms; floor median %.2f ms, p95 %.2f ms; "
                "ratio median %.2f, p95 %.2f\n",
                stripCpuFig.median, stripCpuFig.p95, floorCpuFig.median, floorCpuFig.p95, stripCpuFig.median / floorCpuFig.median,
                stripCpuFig.p95 / floorCpuFig.p95);
    return 0;
}
