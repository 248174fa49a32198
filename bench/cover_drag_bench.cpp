// Dragging the title and panning a cover photo in the cover editor: the time of each pointer
// movement (the gesture's offset and snapping, and the repaint of what changed), against the
// floor of drawing the sheet's two photos once with plain QPainter::drawPixmap.
//
// A 12 × 12 inch album's cover (26.75 × 12 inches) shows photographs from
// /usr/share/backgrounds on the back and the front (1400-pixel display copies), grain 0.3 over
// the back, a logo and a three-line title with its blurred shadow. The workspace is shown at
// 1600 × 1000 (offscreen) at its fitted zoom. The title is dragged across the front and back
// in small steps, then the front photo is panned the same way; each step is one mouse
// movement event followed by the repaint it causes. The floor draws the two photos, already
// scaled to their regions, into an image of the sheet's size.
// Figures: median and 95th percentile in milliseconds (wall and GUI-thread processor time),
// their ratios to the floor, and the 8 ms target.
//
// usage: cover_drag_bench [--steps N]
#include "BenchScreens.h"
#include "BenchSupport.h"
#include "cover/NewCover.h"
#include "document/Album.h"
#include "session/DesignerSession.h"
#include "session/Preferences.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/cover/CoverEditor.h"
#include "ui/spread/SpreadCanvas.h"
#include "ui/workspace/SpreadWorkspace.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>

#include <cstdio>

using namespace quillory;
using namespace quillory::bench;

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
    const std::vector<PhotoRef> photos = displayedPhotos(3);
    if (photos.size() < 3) {
        std::fprintf(stderr, "no photographs installed\n");
        return 1;
    }
    theme::loadBundledFonts();
    app.setStyleSheet(theme::styleSheet(ThemeName::Light));

    BenchSession bench;
    Preferences& preferences = bench.preferences;
    DesignerSession& session = bench.session;
    Album album;
    album.settings.name = "Harbour Lights";
    album.settings.size = "12x12";
    auto cover = std::make_shared<Spread>(makeCover(album.settings));
    cover->cover.backImage = photos[0];
    cover->cover.frontImage = photos[1];
    cover->cover.logo = photos[2];
    cover->cover.logoScale = 0.6;
    cover->cover.backMode = "photo";
    cover->cover.grain = 0.3;
    cover->cover.eventName = "Lisbon";
    cover->cover.date = "June 2026";
    cover->cover.shadowEnabled = true;
    cover->cover.shadowBlur = 0.12;
    album.spreads = SpreadList({SpreadRef(cover)});
    album.photos = PhotoList(photos);
    QFuture<void> loading = session.project().loadAlbum(album, QStringLiteral("proj_cover_drag"));
    while (!loading.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    session.setActiveIndex(0);

    PhotoImages images;
    DesignerViewState viewState{session};
    ScreenServices services{session, preferences, images, viewState};
    SpreadWorkspace workspace(services);
    workspace.resize(1600, 1000);
    workspace.show();
    CoverEditor* editor = workspace.coverEditor();
    const auto settle = [&] {
        for (int quiet = 0; quiet < 3;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const bool busy = editor->picturesPending();
            quiet = busy ? 0 : quiet + 1;
            QThread::usleep(busy ? 2000 : 200);
        }
    };
    editor->grab();
    settle();
    editor->grab();
    settle();

    // One drag: `steps` movements across `reach` and two thirds of the way back.
    const auto dragFrom = [&](QPoint start, int reach, Series& series) {
        sendMouse(editor, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        for (int i = 1; i <= steps; ++i) {
            const int half = steps / 2;
            const int along = i <= half ? reach * i / half : reach - reach * 2 / 3 * (i - half) / (steps - half);
            const QPoint at = start + QPoint(-along, (i % 7) - 3);
            series.add(timingOf([&] {
                sendMouse(editor, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
                QCoreApplication::processEvents();
            }));
        }
        const QPoint end = start + QPoint(-reach / 3, 0);
        sendMouse(editor, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
        settle();
    };
    Series titleMoves;
    const QPoint titleAt = editor->titleRect().center().toPoint();
    dragFrom(titleAt, editor->width() / 2, titleMoves);
    const bool titleStored = session.history().canUndo();
    Series panMoves;
    const QRectF front = editor->regionRect(CoverSide::Front);
    dragFrom(QPoint(int(front.center().x()), int(front.top() + front.height() / 5)), int(front.width() / 4), panMoves);

    // The floor: the two photos at their regions' size, drawn once over the sheet.
    QImage target(editor->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<std::pair<QRect, QPixmap>> pictures;
    for (const CoverSide side : {CoverSide::Back, CoverSide::Front}) {
        const QRect region = editor->regionRect(side).toAlignedRect();
        const QImage display = images.best(side == CoverSide::Back ? photos[0] : photos[1], PhotoImages::Quality::Display);
        pictures.emplace_back(
            region, QPixmap::fromImage(display.scaled(region.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
    }
    Series floor;
    for (int i = 0; i < 50; ++i)
        floor.add(timingOf([&] {
            QPainter painter(&target);
            for (const auto& [rect, pixmap] : pictures)
                painter.drawPixmap(rect.topLeft(), pixmap, QRect(QPoint(), rect.size()));
        }));

    std::printf("cover drag: 12 x 12 in album, cover sheet at zoom %.2f (%d x %d px), grain 0.3, blurred title shadow, "
                "%d pointer movements per drag; title %s\n",
                editor->zoom(), editor->width(), editor->height(), steps, titleStored ? "stored in one step" : "NOT stored");
    for (const bool cpu : {false, true}) {
        const auto pick = [cpu](const Series& series) -> const std::vector<double>& { return cpu ? series.cpu : series.wall; };
        const double floorMedian = percentile(pick(floor), 0.5);
        std::printf("%s\n", cpu ? "processor time of the GUI thread:" : "wall time:");
        for (const auto& [name, series] : {std::pair{"title drag", &titleMoves}, std::pair{"photo pan", &panMoves}}) {
            const double median = percentile(pick(*series), 0.5);
            const double p95 = percentile(pick(*series), 0.95);
            std::printf("  %-10s per movement   median %6.3f ms   p95 %6.3f ms   (floor x%.2f / x%.2f)%s\n", name, median, p95,
                        median / floorMedian, p95 / floorMedian,
                        p95 <= 8.0 ? "   within the 8 ms target" : "   ABOVE the 8 ms target");
        }
        std::printf("  %-22s median %6.3f ms\n", "floor (plain drawPixmap)", floorMedian);
    }
    return 0;
}
