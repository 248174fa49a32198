/*
 * Shows the active spread or cover on a scrollable canvas and keeps the zoom, the scroll position
 * and the zoom bar in step. The session's signals lead to refresh, which hands the canvas its
 * content, fits it where needed and updates the proof and the bar. Zooming by bar or wheel goes
 * through setPrintShare in shares of the print size, where 1.0 reads as 100 percent; workspacezoom
 * converts between these and the canvas's own zoom. The remembered shown_, pageRatio_ and
 * proofMadeFor_ let a refresh after an edit leave the chosen zoom and the proof alone.
 */
#include "ui/workspace/SpreadWorkspace.h"

#include "document/AlbumSize.h"
#include "output/AlbumExport.h"
#include "output/OutputColour.h"
#include "session/DesignerSession.h"
#include "session/Preferences.h"
#include "ui/DesignerViewState.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoImages.h"
#include "ui/cover/CoverEditor.h"
#include "ui/spread/SpreadCanvas.h"
#include "ui/spread/WorkspaceZoom.h"
#include "ui/workspace/ZoomBar.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {
constexpr int kZoomBarInset = 12;
// What one wheel notch scrolls sideways, as a browser scrolls a page.
constexpr double kWheelNotchPixels = 100;
} // namespace

SpreadWorkspace::SpreadWorkspace(ScreenServices& services, QWidget* parent)
    : QScrollArea(parent)
    , services_(services)
    , canvas_(new SpreadCanvas(services))
    , coverEditor_(new CoverEditor(services))
    , zoomBar_(new ZoomBar(this))
{
    // The cover is edited by its own editor, laid over the canvas where the sheet is drawn.
    canvas_->setCoverEditor(coverEditor_);
    setObjectName(QStringLiteral("spreadWorkspace"));
    setAccessibleName(QStringLiteral("Spread workspace"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setAlignment(Qt::AlignCenter);
    // The scroll area takes ownership of the canvas here. The zoom bar is a child of the workspace
    // itself, so it does not scroll along.
    setWidget(canvas_);
    // Both are watched because the pointer may be over either; the filter sees wheel and middle
    // button before they do.
    canvas_->installEventFilter(this);
    viewport()->installEventFilter(this);

    DesignerSession& session = services.session;
    for (auto signal :
         {&DesignerSession::albumOpenChanged, &DesignerSession::spreadsChanged, &DesignerSession::activeIndexChanged,
          &DesignerSession::settingsChanged, &DesignerSession::photosChanged, &DesignerSession::themeChanged})
        connect(&session, signal, this, &SpreadWorkspace::refresh);
    connect(&services.images, &PhotoImages::imageReady, canvas_, &SpreadCanvas::photoImageReady);
    connect(canvas_, &SpreadCanvas::drawingResized, this, [this] {
        fitCanvasSize();
        showZoom();
    });

    // The bar only reports the wish; the new state is set on the canvas and the bar together, so
    // the two agree. Names and guides work the same way.
    connect(zoomBar_, &ZoomBar::showNumbersToggled, this, [this](bool on) {
        canvas_->setShowNumbers(on);
        zoomBar_->setShowNumbers(on);
    });
    connect(zoomBar_, &ZoomBar::showNamesToggled, this, [this](bool on) {
        canvas_->setShowNames(on);
        zoomBar_->setShowNames(on);
    });
    connect(&services.view, &DesignerViewState::frameRequested, canvas_, [this](FrameKey key) { canvas_->setSelection({key}); });
    connect(zoomBar_, &ZoomBar::showGuidesToggled, this, [this](bool on) {
        canvas_->setShowGuides(on);
        zoomBar_->setShowGuides(on);
    });
    // Proof and gamut warning are kept as flags here instead, because refreshProof has to weigh
    // them against the album's colour space.
    connect(zoomBar_, &ZoomBar::proofColoursToggled, this, [this](bool on) {
        proofColours_ = on;
        refreshProof();
    });
    connect(zoomBar_, &ZoomBar::gamutWarningToggled, this, [this](bool on) {
        gamutWarning_ = on;
        refreshProof();
    });
    connect(zoomBar_, &ZoomBar::flipRequested, &session, [&session] { session.frameEdits().flipSpread(); });
    connect(zoomBar_, &ZoomBar::zoomInRequested, this, [this] { setPrintShare(printShare() + kButtonShareStep); });
    connect(zoomBar_, &ZoomBar::zoomOutRequested, this, [this] { setPrintShare(printShare() - kButtonShareStep); });
    // The bar speaks in whole percent: 150 becomes a share of 1.5.
    connect(zoomBar_, &ZoomBar::percentChosen, this, [this](int percent) { setPrintShare(percent / 100.0); });
    connect(zoomBar_, &ZoomBar::fitRequested, this, &SpreadWorkspace::fit);
    refresh();
}

void SpreadWorkspace::refresh()
{
    const DesignerSession& session = services_.session;
    canvas_->setTheme(session.theme());
    // The bar's icons are drawn again only when the theme changes, not on every edit.
    if (zoomBarTheme_ != session.theme()) {
        zoomBarTheme_ = session.theme();
        zoomBar_->setTheme(session.theme());
    }
    const SpreadRef spread = session.hasAlbum() ? session.activeSpread() : nullptr;
    if (spread)
        canvas_->setContent(spread, session.settings());
    else
        canvas_->setContent(nullptr, std::nullopt);

    const Shown shown = !spread ? Shown::Nothing : spread->isCover() ? Shown::Cover : Shown::Spread;
    const PageInches page = session.settings() ? parseAlbumSize(session.settings()->size) : PageInches{};
    const double pageRatio = page.width / page.height;
    // The spread editor opens, or the pages change shape: fit again, whatever the zoom was.
    const bool opened = shown == Shown::Spread && shown_ != Shown::Spread;
    // pageRatio_ is 0 while nothing was shown, so first content does not count as reshaped. Pages
    // going from 12 by 12 to 12 by 9 change the ratio from 1 to 1.33 and are fitted; going from 12
    // by 12 to 10 by 10 keeps the ratio and the zoom.
    const bool reshaped = shown != Shown::Nothing && pageRatio_ != 0 && pageRatio != pageRatio_;
    // Stored before fit, which ends in showZoom: printShare picks the cover's or the spread's
    // formula by shown_.
    shown_ = shown;
    pageRatio_ = shown == Shown::Nothing ? 0 : pageRatio;
    if (opened || reshaped)
        fit();
    zoomBar_->setVisible(shown != Shown::Nothing);
    zoomBar_->setSpreadControlsVisible(shown == Shown::Spread);
    refreshProof();
    showZoom();
    placeZoomBar();
}

void SpreadWorkspace::refreshProof()
{
    const auto& settings = services_.session.settings();
    const QString space = settings ? QString::fromStdString(settings->colorSpaceOr()) : kColourSpaceSrgb;
    // An sRGB album, or none, has no proof to show. proofColours_ keeps the user's wish, which
    // takes effect again once another space is set.
    const bool available = space != kColourSpaceSrgb;
    const bool on = proofColours_ && available;
    const QString labPath = services_.preferences.value(prefkeys::kLabProfile).value_or(QString());
    const QString intent = services_.exporter ? services_.exporter->options().intent : kIntentRelative;
    // All that the transform depends on, joined into one key; empty means no proof. Switching the
    // gamut warning changes the key only while the proof is on, so otherwise it costs no new
    // transform.
    const QString madeFor = on ? space + QLatin1Char('\n') + labPath + QLatin1Char('\n') + intent
                                     + (gamutWarning_ ? QStringLiteral("\ngamut") : QString())
                               : QString();
    // Before the early return, because the availability or the warning flag can change while the
    // key stays the same.
    zoomBar_->setProofColours(on, available);
    zoomBar_->setGamutWarning(gamutWarning_);
    if (madeFor == proofMadeFor_)
        return;
    // Stored before the profile is tried, so that a profile with a problem is reported once for
    // this key and not on every refresh.
    proofMadeFor_ = madeFor;
    std::shared_ptr<const imaging::PixelTransform> proof;
    if (on) {
        // settings is present here: without it the space counts as sRGB and the proof is off.
        const OutputColour output = outputColourFor(*settings, labPath);
        if (output.profile)
            proof = output.profile->proof(renderingIntent(intent), gamutWarning_);
        else if (!output.problem.isEmpty())
            services_.session.noticeBoard().notify(output.problem, NoticeKind::Error);
    }
    // Also reached with an empty transform, which takes the place of an earlier proof.
    canvas_->setProofTransform(std::move(proof));
    placeZoomBar();
}

double SpreadWorkspace::printShare() const
{
    const auto& settings = services_.session.settings();
    if (shown_ == Shown::Cover)
        return workspacezoom::coverPrintShare(canvas_->zoom());
    return workspacezoom::spreadPrintShare(canvas_->zoom(), settings ? parseAlbumSize(settings->size) : PageInches{});
}

// The anchor is a point in the viewport that should stay over the same spot of the drawing;
// without one the scroll bars are not set here. Shares outside the allowed range are clamped, so
// callers may add steps freely.
void SpreadWorkspace::setPrintShare(double share, std::optional<QPoint> anchor)
{
    if (shown_ == Shown::Nothing)
        return;
    share = std::clamp(share, workspacezoom::kMinPrintShare, workspacezoom::kMaxPrintShare);
    const auto& settings = services_.session.settings();
    const double zoom = shown_ == Shown::Cover
                            ? workspacezoom::coverZoomForShare(share)
                            : workspacezoom::spreadZoomForShare(share, settings ? parseAlbumSize(settings->size) : PageInches{});

    // The drawing's point under the anchor, as a share of the drawing.
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect before = canvas_->drawingRect();
    std::optional<QPointF> fraction;
    // An empty drawing has no width or height to divide by.
    if (anchor && !before.isEmpty()) {
        const QPointF onCanvas = QPointF(*anchor + scroll);
        // With the anchor at x 300, a scroll of 100 and a drawing 700 wide starting at 50, the
        // share is (400 - 50) / 700 = 0.5. If the drawing is then 1400 wide from 50, the scroll
        // becomes 50 + 700 - 300 = 450.
        fraction = QPointF((onCanvas.x() - before.x()) / before.width(), (onCanvas.y() - before.y()) / before.height());
    }
    canvas_->setZoom(zoom);
    showZoom();
    if (fraction) {
        // Only after the zoom, as the drawing's new place is needed and a scroll bar cuts values
        // off at its range.
        const QRect after = canvas_->drawingRect();
        horizontalScrollBar()->setValue(int(std::lround(after.x() + fraction->x() * after.width() - anchor->x())));
        verticalScrollBar()->setValue(int(std::lround(after.y() + fraction->y() * after.height() - anchor->y())));
    }
}

void SpreadWorkspace::fit()
{
    // Takes the whole workspace as its measure, like resizeEvent, so both arrive at the same zoom.
    canvas_->fitTo(size());
    showZoom();
}

void SpreadWorkspace::showZoom()
{
    zoomBar_->setPercent(int(std::lround(printShare() * 100)));
    placeZoomBar();
}

// Takes the larger value on each axis: a viewport of 800 by 600 and a minimum of 1200 by 500 give
// 1200 by 600.
void SpreadWorkspace::fitCanvasSize()
{
    // A smaller minimum does not shrink the canvas by itself; resizing it lets the scroll area
    // settle its scroll bars again.
    canvas_->resize(viewport()->size().expandedTo(canvas_->minimumSize()));
}

void SpreadWorkspace::placeZoomBar()
{
    zoomBar_->adjustSize();
    const QRect area = viewport()->geometry();
    // QRect::right() is the last pixel inside, hence the 1. With a viewport 1000 wide from 0 and a
    // bar of 300, the bar starts at 999 + 1 - 12 - 300 = 688 and ends 12 px before the edge. Using
    // the viewport's area keeps it beside a vertical scroll bar.
    zoomBar_->move(area.right() + 1 - kZoomBarInset - zoomBar_->width(), area.top() + kZoomBarInset);
    zoomBar_->raise();
}

void SpreadWorkspace::resizeEvent(QResizeEvent* event)
{
    // Fit to the whole workspace, whatever scroll bars the present drawing has, before the
    // scroll area lays the canvas out; a zoom chosen by hand stays.
    if (canvas_->isFitting())
        canvas_->fitTo(event->size());
    QScrollArea::resizeEvent(event);
    // The fit may have changed the percentage, and the corner that holds the bar has moved.
    showZoom();
}

bool SpreadWorkspace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == canvas_ || watched == viewport()) {
        // Returning true keeps the event from the canvas. A wheel without modifiers is not taken
        // and scrolls as usual.
        if (event->type() == QEvent::Wheel && handleWheel(watched, static_cast<QWheelEvent*>(event)))
            return true;
        if (handleMiddleDrag(event))
            return true;
    }
    // The base class follows the canvas's size through this same filter, so events not taken must
    // reach it.
    return QScrollArea::eventFilter(watched, event);
}

bool SpreadWorkspace::handleWheel(QObject* watched, QWheelEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) {
        // Only the sign counts: each event changes the share by one step, however far the wheel
        // turned. The sideways delta stands in when the vertical one is 0.
        const int direction = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
        if (direction == 0)
            return true;
        const QPoint at = event->position().toPoint();
        // setPrintShare expects viewport coordinates, while an event on the canvas carries the
        // canvas's own.
        const QPoint pointer = watched == viewport() ? at : static_cast<QWidget*>(watched)->mapTo(viewport(), at);
        setPrintShare(printShare() + (direction > 0 ? kWheelShareStep : -kWheelShareStep), pointer);
        return true;
    }
    if (modifiers & Qt::ShiftModifier) {
        // Some platforms turn a shifted wheel sideways themselves.
        const QPoint delta = event->angleDelta();
        const int amount = delta.y() != 0 ? delta.y() : delta.x();
        QScrollBar* bar = horizontalScrollBar();
        // A notch is 120 units, so it moves 100 px, and a fine step of 30 moves 25. A positive
        // delta scrolls to the left.
        bar->setValue(bar->value() - int(std::lround(amount / 120.0 * kWheelNotchPixels)));
        return true;
    }
    return false;
}

// dragStart_ holds a value only while a drag runs; moves and releases outside a drag go on to the
// canvas.
bool SpreadWorkspace::handleMiddleDrag(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::MiddleButton)
            return false;
        // Global positions, because the canvas moves under the pointer while it scrolls and local
        // ones would shift with it.
        dragStart_ = mouse->globalPosition().toPoint();
        dragScroll_ = QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
        viewport()->setCursor(Qt::ClosedHandCursor);
        canvas_->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    case QEvent::MouseMove: {
        if (!dragStart_)
            return false;
        const QPoint moved = static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - *dragStart_;
        // Reckoned from the scroll at the press, so rounding and range limits do not add up: from
        // 200, a drag 30 px to the right gives 170.
        horizontalScrollBar()->setValue(dragScroll_.x() - moved.x());
        verticalScrollBar()->setValue(dragScroll_.y() - moved.y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // Releasing another button does not end the drag.
        if (!dragStart_ || static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton)
            return false;
        dragStart_.reset();
        viewport()->unsetCursor();
        canvas_->unsetCursor();
        return true;
    }
    default:
        return false;
    }
}

} // namespace quillory
