// Dragging frames across a full spread in the editor: the time of each pointer movement
// (the gesture's offset, limits and snapping, and the repaint of what changed), against the
// floor of drawing the spread's pictures once with plain QPainter::drawPixmap.
//
// A 12 × 12 inch spread holds 24 frames (a 4 × 3 grid on each page) whose photos have
// 1400-pixel display copies made from the photographs under /usr/share/backgrounds. The
// workspace is shown at 1600 × 1000 (offscreen) at its fitted zoom. Two frames are selected
// with Ctrl-clicks and dragged by one of them in small steps across the spread and part of
// the way back; each step is one mouse movement event followed by the repaint it causes. The
// floor draws the 24 frame pictures, already scaled to their frames, into an image of the
// drawing's size.
// Figures: median and 95th percentile in milliseconds (wall and GUI-thread processor time),
// their ratios to the floor, and the 8 ms target.
//
// usage: spread_drag_bench [--steps N]
#include "BenchScreens.h"
#include "BenchSupport.h"
#include "document/Album.h"
#include "session/DesignerSession.h"
#include "session/Preferences.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/spread/SpreadCanvas.h"
#include "ui/workspace/SpreadWorkspace.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

#include <cstdio>

using namespace quillory;
using namespace quillory::bench;

namespace {

// Four columns and three rows of frames inside a 5 % margin, each holding a photo.
SlotList gridPage(char letter, const std::vector<PhotoRef>& photos, std::size_t first)
{
    SlotList frames;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            auto frame = std::make_shared<Slot>();
            frame->id = std::string(1, letter) + "-" + std::to_string(row * 4 + column);
            frame->x = 5 + column * 22.75;
            frame->y = 5 + row * 30.33;
            frame->w = 21.75;
            frame->h = 29.33;
            frame->image = photos[(first + std::size_t(row * 4 + column)) % photos.size()];
            frame->scale = 1.0;
            frames.push_back(frame);
        }
    return frames;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int steps = 400;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2)
        if (args[i] == QLatin1String("--steps"))
            steps = args[i + 1].toInt();
    const std::vector<PhotoRef> photos = displayedPhotos(24);
    if (photos.empty()) {
        std::fprintf(stderr, "no photographs installed\n");
        return 1;
    }
    theme::loadBundledFonts();
    app.setStyleSheet(theme::styleSheet(ThemeName::Light));

    BenchSession bench;
    Preferences& preferences = bench.preferences;
    DesignerSession& session = bench.session;
    Album album;
    album.settings.name = "Drag";
    album.settings.size = "12x12";
    album.settings.margin = 10;
    album.settings.gap = 4;
    auto spread = std::make_shared<Spread>();
    spread->id = "s1";
    spread->left = gridPage('l', photos, 0);
    spread->right = gridPage('r', photos, 12);
    album.spreads = SpreadList({SpreadRef(spread)});
    album.photos = PhotoList(photos);
    QFuture<void> loading = session.project().loadAlbum(album, QStringLiteral("proj_drag"));
    while (!loading.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    SpreadWorkspace workspace(services);
    workspace.resize(1600, 1000);
    workspace.show();
    SpreadCanvas* canvas = workspace.canvas();
    const auto settle = [&] {
        for (int quiet = 0; quiet < 3;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const bool busy = images.pendingDecodes() > 0 || canvas->picturesPending() > 0;
            quiet = busy ? 0 : quiet + 1;
            QThread::usleep(busy ? 2000 : 200);
        }
    };
    settle();

    // Two frames selected; the drag starts on the first one's photo and moves both.
    const QPoint first = canvas->frameRect({PageSide::Left, 0}).center().toPoint();
    const QPoint second = canvas->frameRect({PageSide::Left, 1}).center().toPoint();
    for (const QPoint at : {first, second}) {
        sendMouse(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
        sendMouse(canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    }
    settle();

    Series moves;
    sendMouse(canvas, QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    const QRect drawn = canvas->drawingRect();
    const int reach = drawn.width() * 7 / 10;
    for (int i = 1; i <= steps; ++i) {
        // Across the spread and two thirds of the way back, in even steps.
        const int half = steps / 2;
        const int along = i <= half ? reach * i / half : reach - reach * 2 / 3 * (i - half) / (steps - half);
        const QPoint at = first + QPoint(along, (i % 7) - 3);
        moves.add(timingOf([&] {
            sendMouse(canvas, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            QCoreApplication::processEvents();
        }));
    }
    const QPoint end = first + QPoint(reach / 3, 0);
    const Timing release = timingOf([&] {
        sendMouse(canvas, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
    });
    const bool oneStep = session.history().canUndo();

    // The floor: the frames' pictures at their drawn size, drawn once over the whole drawing.
    std::vector<std::pair<QRect, QPixmap>> pictures;
    for (const PageSide side : kPageSides)
        for (int index = 0; index < 12; ++index) {
            const QRect frame = canvas->frameRect({side, index}).toAlignedRect().translated(-drawn.topLeft());
            const QImage display =
                images.best(session.activeSpread()->page(side)[std::size_t(index)]->image, PhotoImages::Quality::Display);
            pictures.emplace_back(frame, QPixmap::fromImage(display.scaled(frame.size(), Qt::KeepAspectRatioByExpanding,
                                                                           Qt::SmoothTransformation)));
        }
    QImage target(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    Series floor;
    for (int i = 0; i < 50; ++i)
        floor.add(timingOf([&] {
            QPainter painter(&target);
            painter.fillRect(target.rect(), Qt::white);
            for (const auto& [rect, pixmap] : pictures)
                painter.drawPixmap(rect.topLeft(), pixmap, QRect(QPoint(), rect.size()));
        }));

    std::printf("spread drag: %zu photographs' display copies in 24 frames, 12 x 12 in spread at zoom %.2f "
                "(%d x %d px), %d pointer movements, two frames moved; release %.2f ms, %s\n",
                photos.size(), canvas->zoom(), drawn.width(), drawn.height(), steps, release.wall,
                oneStep ? "one history step" : "NO history step");
    for (const bool cpu : {false, true}) {
        const auto pick = [cpu](const Series& series) -> const std::vector<double>& { return cpu ? series.cpu : series.wall; };
        const double floorMedian = percentile(pick(floor), 0.5);
        const double median = percentile(pick(moves), 0.5);
        const double p95 = percentile(pick(moves), 0.95);
        std::printf("%s\n  per pointer movement   median %6.3f ms   p95 %6.3f ms   (floor x%.2f / x%.2f)%s\n",
                    cpu ? "processor time of the GUI thread:" : "wall time:", median, p95, median / floorMedian,
                    p95 / floorMedian, p95 <= 8.0 ? "   within the 8 ms target" : "   ABOVE the 8 ms target");
        std::printf("  %-22s median %6.3f ms\n", "floor (plain drawPixmap)", floorMedian);
    }
    return 0;
}
