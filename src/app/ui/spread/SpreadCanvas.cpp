/*
 * Draws the current spread or the album cover and keeps repaints small as it changes. New content
 * enters through setContent, which ends a gesture begun on another spread, then either lays the
 * widget out afresh or updates just the frames that differ. Geometry is worked out in device
 * pixels on a canvas sized by zoom and screen ratio, and converted to widget coordinates for
 * updates and hit tests. Painting passes through the proof into paintContent, where a spread goes
 * to the shared page painter with this canvas's own layers, while a cover comes from a background
 * sheet or an embedded editor.
 */
#include "ui/spread/SpreadCanvas.h"

#include "ui/common/SheetEditor.h"

#include "cover/CoverGeometry.h"
#include "document/AlbumSize.h"
#include "output/CoverPlacements.h"
#include "output/CssColor.h"
#include "output/PagePainter.h"
#include "output/PhotoPainter.h"
#include "output/PictureRows.h"
#include "output/PrintBleed.h"
#include "output/SpreadPlacements.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/DamagedMark.h"
#include "ui/common/PhotoImages.h"
#include "ui/common/PrintGuides.h"
#include "ui/spread/PrintResolutionMark.h"
#include "ui/spread/WorkspaceZoom.h"

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

// Room around the drawing (logical pixels): the zoom bar above a spread, its "Frame" button
// below, the caption above the cover. A little less than what Fit keeps free, so a fitted
// zoom rounded up still needs no scroll bars.
constexpr int kSpreadPadX = 40;
constexpr int kSpreadPadTop = 60;
constexpr int kSpreadPadBottom = 80;
constexpr int kCoverPad = 40;

// What the frames outside the exposed area may still reach: outlines and the photo's
// antialiased edge.
constexpr double kFrameBleed = 4;

const QString kCoverCaption = QStringLiteral("Album Cover — back · spine · front");

bool sameSheetSettings(const std::optional<AlbumSettings>& a, const std::optional<AlbumSettings>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    // Both are present or both absent at this point, so testing one of them is enough.
    return !a || (a->size == b->size && a->margin == b->margin && a->cornerRadiusOr() == b->cornerRadiusOr());
}

// A page colour made darker (or lighter on a dark page) for lines drawn on the page.
QColor onPage(const QColor& page, int percent)
{
    // Dark pages get lighter lines and the rest darker ones. With 22 percent a white page gives
    // darker(122), which divides its brightness of 255 by 1.22 to about 209.
    return page.lightness() < 60 ? page.lighter(100 + percent) : page.darker(100 + percent);
}

// Per page, the number of each frame's photo (0 for frames without one), as the badges count.
std::vector<int> photoNumbers(const Spread& spread, PageSide side)
{
    std::vector<int> numbers;
    // Numbers run on from the left page to the right. With three photos and one empty frame on the
    // left, the first photo on the right is number 4.
    int counter =
        side == PageSide::Right
            ? int(std::count_if(spread.left.begin(), spread.left.end(), [](const SlotRef& f) { return f->image != nullptr; }))
            : 0;
    for (const SlotRef& frame : spread.page(side))
        numbers.push_back(frame->image ? ++counter : 0);
    return numbers;
}

} // namespace

SpreadCanvas::SpreadCanvas(PhotoImages& images, QWidget* parent)
    : QWidget(parent)
    , images_(images)
{
    setObjectName(QStringLiteral("spreadCanvas"));
    setAccessibleName(QStringLiteral("Spread"));
    // Qt no longer clears the background with this attribute, so painting has to cover the whole
    // exposed area. paintContent does that with its first fill, before it can return early.
    setAttribute(Qt::WA_OpaquePaintEvent);
    coverTimer_.setSingleShot(true);
    // A single shot with no delay gathers the requests made within one turn of the event loop into
    // one render.
    coverTimer_.setInterval(0);
    connect(&coverTimer_, &QTimer::timeout, this, &SpreadCanvas::renderCover);
    connect(&pictures_, &FramePictures::prepared, this, [this](const QString& key) {
        // The content may have changed since the picture was asked for, so the key is matched
        // against the frames present now, and a key that fits none repaints nothing.
        if (!spread_ || spread_->isCover() || !settings_)
            return;
        const QSize canvas = canvasSize();
        for (const PageSide side : kPageSides)
            for (const SlotRef& frame : spread_->page(side))
                if (frame->image && FramePictures::keyOf(frame->id, frame->image->id) == key)
                    update(toWidget(framePixelRect(*frame, side, canvas)));
    });
    connect(&cover_, &CoverPreview::rendered, this, [this] {
        update(drawingRect());
        // Announced once for each content set: setContent clears the flag, and later renders of
        // the same cover, after a zoom for instance, stay quiet.
        if (isCoverShown() && !coverAnnounced_) {
            coverAnnounced_ = true;
            Q_EMIT coverShown();
        }
    });
}

SpreadCanvas::SpreadCanvas(ScreenServices& services, QWidget* parent)
    : SpreadCanvas(services.images, parent)
{
    enableEditing(services);
}

const Spread* SpreadCanvas::shownSpread() const
{
    if (gestures_.preview())
        return gestures_.preview().get();
    return spread_.get();
}

void SpreadCanvas::setContent(const SpreadRef& spread, const std::optional<AlbumSettings>& settings)
{
    const SpreadRef before = spread_;
    const bool sameSettings = sameSheetSettings(settings_, settings);
    const bool sameKind = before && spread && before->isCover() == spread->isCover();
    // True only when both spreads exist, which is what allows the partial update below to
    // dereference them. For a cover a different spine width also counts as another shape.
    const bool sameShape = sameKind && (!spread->isCover() || before->cover.spineWidthOr() == spread->cover.spineWidthOr());
    if (before == spread && sameSettings)
        return;
    // The album changed under a gesture (an undo, a new album): what it showed is gone.
    const SpreadRef shownBefore = gestures_.preview();
    // The old outlines and handles have to be erased, so their region is taken while the old
    // spread, selection and preview still apply. The copied reference keeps the preview alive
    // after the gesture is cancelled.
    QRegion decorations;
    if (isEditing() && before && !before->isCover())
        decorations = decorationRegion(shownBefore ? *shownBefore : *before, selection_.keys());
    if (gestures_.isActive() && gestures_.startSpread() != spread)
        cancelGesture();
    spread_ = spread;
    settings_ = settings;
    setAccessibleName(spread && spread->isCover() ? QStringLiteral("Album Cover") : QStringLiteral("Spread"));

    // The comparison starts from the preview if one was showing, because that is what the pixels
    // hold. Comparing with the stored spread would miss a frame that the gesture had moved on
    // screen and the new content leaves in its old place.
    if (!sameSettings || !sameShape)
        relayout();
    else if (!spread->isCover())
        updateChangedFrames(shownBefore ? *shownBefore : *before, *spread_);

    // relayout places the editor too, but it is skipped when the shape stays the same, and the
    // editor still needs the new cover.
    placeCoverEditor();
    if (spread && spread->isCover()) {
        coverAnnounced_ = false;
        scheduleCoverRender();
    } else if (spread) {
        // Prepared pictures are keyed by frame and photo together, so giving a frame another photo
        // also lets go of the picture made for the old one.
        QSet<QString> shown;
        for (const PageSide side : kPageSides)
            for (const SlotRef& frame : spread->page(side))
                if (frame->image)
                    shown.insert(FramePictures::keyOf(frame->id, frame->image->id));
        pictures_.keepOnly(shown);
    }
    if (isEditing()) {
        // Another spread shown: the selection named places on the one before.
        if (!spread || !before || spread->id != before->id)
            setSelection({});
        // Runs after the new spread is stored and before the new decoration region is taken, so
        // that region covers just the frames that still exist.
        keepSelectionValid();
        if (spread && !spread->isCover())
            decorations += decorationRegion(*spread, selection_.keys());
        update(decorations);
        refreshButtons();
        refreshToolbar();
        askDisplayCopies();
    }
}

void SpreadCanvas::setTheme(ThemeName theme)
{
    if (theme_ == theme)
        return;
    theme_ = theme;
    placeCoverEditor();
    update();
}

double SpreadCanvas::zoom() const
{
    // Cover and spreads keep separate zooms, so going from one to the other and back restores
    // each.
    return spread_ && spread_->isCover() ? coverZoom_ : spreadZoom_;
}

void SpreadCanvas::setZoom(double zoom)
{
    // Cleared before the comparison, so choosing the zoom already in use still stops the fitting.
    // Left on, relayout would refit and overwrite the chosen value.
    fitting_ = false;
    double& held = spread_ && spread_->isCover() ? coverZoom_ : spreadZoom_;
    if (held == zoom)
        return;
    held = zoom;
    relayout();
    if (spread_ && spread_->isCover())
        scheduleCoverRender();
}

void SpreadCanvas::fitTo(QSize area)
{
    fitting_ = true;
    fitArea_ = area;
    // The new area is remembered in any case, but the layout is redone only if the fitted zoom
    // comes out different.
    const double before = zoom();
    refit();
    if (zoom() != before) {
        relayout();
        if (spread_ && spread_->isCover())
            scheduleCoverRender();
    }
}

void SpreadCanvas::refit()
{
    // relayout calls this as well, so a change of page size or spine is fitted to the remembered
    // area without another fitTo call.
    if (!fitting_ || !fitArea_.isValid() || !spread_ || !settings_)
        return;
    if (spread_->isCover()) {
        const CoverGeometry sheet = coverGeometry(*settings_, spread_->cover);
        coverZoom_ = workspacezoom::coverFitZoom(fitArea_, sheet.W, sheet.H);
    } else {
        spreadZoom_ = workspacezoom::spreadFitZoom(fitArea_, parseAlbumSize(settings_->size));
    }
}

void SpreadCanvas::relayout()
{
    // Comes first, because the size hint and the positions of the controls are all derived from
    // the zoom it may change.
    refit();
    setMinimumSize(sizeHint());
    updateGeometry();
    update();
    placeCoverEditor();
    if (isEditing()) {
        placeButtons();
        placeToolbar();
    }
    Q_EMIT drawingResized();
}

void SpreadCanvas::setShowNumbers(bool on)
{
    if (showNumbers_ != on) {
        showNumbers_ = on;
        update();
    }
}

void SpreadCanvas::setShowNames(bool on)
{
    if (showNames_ != on) {
        showNames_ = on;
        update();
    }
}

double SpreadCanvas::ratio() const
{
    return devicePixelRatioF();
}

double SpreadCanvas::canvasDpi() const
{
    if (!spread_ || !settings_)
        return 0;
    const double dpi = spread_->isCover() ? workspacezoom::coverDpi(coverZoom_)
                                          : workspacezoom::spreadDpi(spreadZoom_, parseAlbumSize(settings_->size));
    // Device pixels per inch: 96 at a screen ratio of 1.5 makes 144. Without content the result is
    // 0, which the print resolution check turns away.
    return dpi * ratio();
}

QSize SpreadCanvas::canvasSize() const
{
    if (!spread_ || !settings_)
        return {};
    return canvasPixelSize(*spread_, *settings_, canvasDpi());
}

QSize SpreadCanvas::sizeHint() const
{
    const QSize canvas = canvasSize();
    if (canvas.isEmpty())
        return {0, 0};
    const double r = ratio();
    // Rounded up when going back to logical pixels, so the drawing is not cut off: a spread 1001
    // device pixels wide at ratio 2 takes 501, and 581 with the room on both sides.
    const QSize drawn(int(std::ceil(canvas.width() / r)), int(std::ceil(canvas.height() / r)));
    if (spread_->isCover())
        return drawn + QSize(2 * kCoverPad, 2 * kCoverPad);
    return drawn + QSize(2 * kSpreadPadX, kSpreadPadTop + kSpreadPadBottom);
}

QPoint SpreadCanvas::drawingOrigin() const
{
    const QSize canvas = canvasSize();
    const double r = ratio();
    const bool cover = spread_ && spread_->isCover();
    const double padX = (cover ? kCoverPad : kSpreadPadX) * r;
    const double padTop = (cover ? kCoverPad : kSpreadPadTop) * r;
    // Centres the drawing but never closer to the edge than the padding. At ratio 1 a spread 800
    // wide in a widget of 1000 starts at 100, and in a widget of 840 at 40 instead of 20. Rounding
    // down keeps the sheet on whole device pixels.
    const double x = std::max(padX, (width() * r - canvas.width()) / 2);
    const double y = std::max(padTop, (height() * r - canvas.height()) / 2);
    return QPoint(int(std::floor(x)), int(std::floor(y)));
}

QRect SpreadCanvas::toWidget(const QRectF& canvasRect) const
{
    const double r = ratio();
    const QRectF device = canvasRect.translated(drawingOrigin());
    const QRectF logical(device.topLeft() / r, device.size() / r);
    // Grown by 4 logical pixels on each side and rounded outwards, so use it for repainting, not
    // for hit tests. At ratio 2 with the origin at 100, canvas x 100 to 300 becomes 100 to 200,
    // then 96 to 204.
    return logical.adjusted(-kFrameBleed, -kFrameBleed, kFrameBleed, kFrameBleed).toAlignedRect();
}

QRect SpreadCanvas::drawingRect() const
{
    const QSize canvas = canvasSize();
    if (canvas.isEmpty())
        return {};
    const double r = ratio();
    const QPointF origin = QPointF(drawingOrigin()) / r;
    return QRectF(origin, QSizeF(canvas) / r).toAlignedRect();
}

QRectF SpreadCanvas::frameRect(FrameKey key) const
{
    const PageSide side = key.side;
    const int index = key.index;
    // A cover, a missing spread or a stale index gives an empty rectangle, which contains no
    // point, so callers can hit test without checking first.
    if (!spread_ || spread_->isCover() || index < 0 || index >= int(spread_->page(side).size()))
        return {};
    const double r = ratio();
    // Uses the stored spread, not a gesture's preview, and keeps the exact frame without the
    // margin that toWidget adds.
    const QRectF rect = framePixelRect(*spread_->page(side)[index], side, canvasSize()).translated(drawingOrigin());
    return QRectF(rect.topLeft() / r, rect.size() / r);
}

bool SpreadCanvas::isCoverShown() const
{
    // The editor must hold this very cover, fill the drawing's rectangle exactly and have no
    // pictures outstanding. An editor still at another zoom's size therefore does not count as
    // shown.
    if (coverEditor_)
        return spread_ && spread_->isCover() && coverEditor_->isVisible() && coverEditor_->cover() == spread_
               && coverEditor_->geometry() == drawingRect() && !coverEditor_->picturesPending();
    // A render that is scheduled but not yet begun leaves the previous sheet in place, so the
    // timer is checked along with the renderer, and the sheet must match both the cover and the
    // current size.
    return spread_ && spread_->isCover() && !cover_.busy() && !coverTimer_.isActive() && cover_.sheetCover() == spread_
           && cover_.sheet().size() == canvasSize();
}

void SpreadCanvas::photoImageReady(const QString& photoId)
{
    if (!spread_ || !settings_)
        return;
    if (spread_->isCover()) {
        if (coverEditor_)
            return; // the editor follows its own pictures
        const CoverFields& cover = spread_->cover;
        for (const PhotoRef& photo : {cover.backImage, cover.frontImage, cover.logo})
            if (photo && QString::fromStdString(photo->id) == photoId) {
                // One match is enough, since a render collects all the cover's pictures again.
                scheduleCoverRender();
                return;
            }
        return;
    }
    updateFramesOf(photoId);
    if (isEditing())
        checkAspect(photoId);
}

void SpreadCanvas::updateFramesOf(const QString& photoId)
{
    // The caller has already made sure of an ordinary spread. The loop does not stop at a match,
    // because one photo can sit in several frames.
    const QSize canvas = canvasSize();
    const std::string id = photoId.toStdString();
    for (const PageSide side : kPageSides)
        for (const SlotRef& frame : spread_->page(side))
            if (frame->image && frame->image->id == id)
                update(toWidget(framePixelRect(*frame, side, canvas)));
}

void SpreadCanvas::updateChangedFrames(const Spread& before)
{
    updateChangedFrames(before, *spread_);
}

void SpreadCanvas::updateChangedFrames(const Spread& before, const Spread& now)
{
    // A background reaches the whole page, so there is nothing to gain from going frame by frame.
    if (before.bgLeftOr() != now.bgLeftOr() || before.bgRightOr() != now.bgRightOr()) {
        update();
        return;
    }
    const QSize canvas = canvasSize();
    QRegion changed;
    for (const PageSide side : kPageSides) {
        const SlotList& was = before.page(side);
        const SlotList& is = now.page(side);
        const std::vector<int> wasNumbers = photoNumbers(before, side);
        const std::vector<int> nowNumbers = photoNumbers(now, side);
        // The lists can differ in length after a frame is added or removed, so the loop runs to
        // the longer one and treats the missing side as null.
        for (std::size_t i = 0; i < std::max(was.size(), is.size()); ++i) {
            const Slot* a = i < was.size() ? was[i].get() : nullptr;
            const Slot* b = i < is.size() ? is[i].get() : nullptr;
            // Records are shared and constant, so the same pointer means the same frame. The badge
            // number is compared too, because a photo put into an earlier empty frame shifts the
            // later ones: an unchanged frame numbered 1 becomes 2 and needs repainting.
            if (a == b && i < wasNumbers.size() && i < nowNumbers.size() && wasNumbers[i] == nowNumbers[i])
                continue;
            // Old and new place are both added: the first clears what the frame leaves behind, the
            // second shows it where it is now.
            if (a)
                changed += toWidget(framePixelRect(*a, side, canvas));
            if (b)
                changed += toWidget(framePixelRect(*b, side, canvas));
        }
    }
    if (!changed.isEmpty())
        update(changed);
}

void SpreadCanvas::scheduleCoverRender()
{
    // The cover editor draws the sheet itself.
    if (!coverEditor_)
        coverTimer_.start();
}

void SpreadCanvas::setCoverEditor(SheetEditor* editor)
{
    coverEditor_ = editor;
    // As Qt parent the canvas deletes the editor along with itself. The editor must not be null
    // here.
    editor->setParent(this);
    // Beneath the canvas's own controls.
    editor->lower();
    editor->hide();
    placeCoverEditor();
}

void SpreadCanvas::placeCoverEditor()
{
    if (!coverEditor_)
        return;
    if (!spread_ || !spread_->isCover() || !settings_) {
        coverEditor_->hide();
        return;
    }
    coverEditor_->setTheme(theme_);
    coverEditor_->setZoom(coverZoom_);
    coverEditor_->setContent(spread_, *settings_);
    // Only the position is set, while the size is left to the editor. isCoverShown() later
    // compares the whole geometry with the drawing's rectangle.
    coverEditor_->move(drawingRect().topLeft());
    coverEditor_->show();
}

void SpreadCanvas::renderCover()
{
    // The content may have gone back to an ordinary spread between the scheduling and the timer's
    // firing.
    if (!spread_ || !spread_->isCover() || !settings_)
        return;
    CoverPreview::Request request;
    request.cover = spread_;
    request.settings = *settings_;
    request.dpi = canvasDpi();
    const CoverFields& cover = spread_->cover;
    // In plain colour mode the back picture is left out of the request even if the cover still has
    // one.
    const bool backPhoto = cover.backModeKind() != BackMode::Color;
    for (const PhotoRef& photo : {backPhoto ? cover.backImage : PhotoRef(), cover.frontImage, cover.logo}) {
        if (!photo)
            continue;
        const QImage picture = images_.best(photo, PhotoImages::Quality::Display);
        // A picture that is not available yet is simply left out. When it arrives, photoImageReady
        // schedules another render that includes it.
        if (!picture.isNull())
            request.pictures.insert(*photo, picture);
    }
    cover_.render(std::move(request));
}

bool SpreadCanvas::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && spread_ && !spread_->isCover()) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Marks are searched before names, so a mark's tooltip wins over the name of the photo
        // beneath it. Pages and frames are walked from the last to the first, to find the topmost.
        for (const PageSide side : {PageSide::Right, PageSide::Left})
            for (int i = int(spread_->page(side).size()) - 1; i >= 0; --i) {
                const SlotRef& frame = spread_->page(side)[std::size_t(i)];
                const bool damaged = frame->image && frame->image->damaged;
                // Scale 1, because frameRect is in logical pixels, whereas painting passes the
                // screen ratio for the same square.
                if (damaged && printmark::markRect(frameRect({side, i}), 1).contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), damagedmark::tooltip(), this);
                    return true;
                }
                // On a damaged photo the resolution mark is looked for in slot 1, the same choice
                // that painting makes, since the damaged mark has the corner.
                const auto dpi = printedDpi({side, i});
                if (dpi && printmark::isLow(*dpi)
                    && printmark::markRect(frameRect({side, i}), 1, damaged ? 1 : 0).contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), printmark::tooltip(*dpi), this);
                    return true;
                }
            }
    }
    if (event->type() == QEvent::ToolTip && showNames_ && spread_ && !spread_->isCover()) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The topmost frame under the pointer: later frames are drawn over earlier ones.
        for (const PageSide side : {PageSide::Right, PageSide::Left}) {
            const SlotList& page = spread_->page(side);
            for (int i = int(page.size()) - 1; i >= 0; --i) {
                if (page[i]->image && frameRect({side, i}).contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), QString::fromStdString(page[i]->image->name), this);
                    return true;
                }
            }
        }
        // No photo lies under the pointer, so a tooltip left from another frame is taken down. The
        // event is handled here and does not reach the base class.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void SpreadCanvas::paintEvent(QPaintEvent* event)
{
    // Proofing paints the whole exposed rectangle, since the proof converts rectangles.
    const QRect rect = event->rect();
    const QRegion region = proof_.isOn() ? QRegion(rect) : event->region();
    proof_.paint(*this, rect, [&](QPainter& painter) { paintContent(painter, rect, region); });
}

void SpreadCanvas::paintContent(QPainter& painter, const QRect& rect, const QRegion& region)
{
    painter.fillRect(rect, theme::color(theme_, PaletteRole::BgPrimary));
    if (!spread_ || !settings_ || canvasSize().isEmpty())
        return;
    const double r = ratio();
    // From here on one unit is a device pixel and the sheet's top-left corner is the origin.
    painter.scale(1 / r, 1 / r);
    const QPoint origin = drawingOrigin();
    painter.translate(origin);
    // The exposed rectangle in the same canvas pixels. At ratio 2 with the origin at 100, a widget
    // x of 150 becomes 300 - 100 = 200.
    const QRectF exposed = QRectF(QPointF(rect.topLeft()) * r, QSizeF(rect.size()) * r).translated(-origin);
    painter.setRenderHint(QPainter::Antialiasing);
    if (spread_->isCover()) {
        paintCoverSheet(painter);
        return;
    }
    paintSpread(painter, exposed, region);
    if (showGuides_)
        paintGuides(painter);
    if (isEditing()) {
        // The editor's marks are in widget coordinates, so the canvas scale and offset have to go
        // first. They are painted last and lie over the frames and guides.
        painter.resetTransform();
        paintEditor(painter);
    }
}

double SpreadCanvas::shownBleed() const
{
    // Zero whenever the guides are off, so the painting code can add the bleed without asking
    // whether it is shown.
    return showGuides_ && settings_ ? millimetrePixels(settings_->bleedOr(), canvasDpi()) : 0;
}

void SpreadCanvas::paintGuides(QPainter& painter)
{
    const QSize canvas = canvasSize();
    PrintGuideSheet sheet;
    sheet.trim = QRectF(QPointF(0, 0), QSizeF(canvas));
    sheet.bleed = shownBleed();
    sheet.safeZone = millimetrePixels(settings_->safeZoneOr(), canvasDpi());
    if (spread_->isCover()) {
        const CoverGeometry geometry = coverGeometry(*settings_, spread_->cover);
        // Back and front get a safe zone each, and the spine between them is left out.
        sheet.pages = {coverPixelRect(geometry.backPage, canvasDpi()), coverPixelRect(geometry.frontPage, canvasDpi())};
        // The cover editor marks the safe zone over its own sheet.
        if (coverEditor_)
            sheet.pages.clear();
    } else {
        const double half = canvas.width() / 2.0;
        sheet.pages = {QRectF(0, 0, half, canvas.height()), QRectF(half, 0, half, canvas.height())};
    }
    paintPrintGuides(painter, sheet, theme_, ratio());
}

void SpreadCanvas::setShowGuides(bool on)
{
    // Passed on even when the canvas's own flag already has this value, so an editor attached
    // later can be brought into line.
    if (coverEditor_)
        coverEditor_->setShowGuides(on);
    if (showGuides_ != on) {
        showGuides_ = on;
        update();
    }
}

void SpreadCanvas::setProofTransform(std::shared_ptr<const imaging::PixelTransform> proof)
{
    // The editor gets its copy first, because the next call moves the pointer away.
    if (coverEditor_)
        coverEditor_->setProofTransform(proof);
    proof_.setTransform(std::move(proof));
    update();
}

void SpreadCanvas::paintShadow(QPainter& painter, QSize canvas)
{
    // A soft shadow lifts the sheet off the workspace.
    const double r = ratio();
    const QColor shadow = theme::color(theme_, PaletteRole::BgPrimary).darker(theme_ == ThemeName::Dark ? 250 : 160);
    // Six nested rectangles, each one logical pixel larger and fainter than the last, with opacity
    // falling from 0.09 to 0.015. Close to the sheet all six overlap and at the rim just one
    // remains, which makes the soft edge. The shift of 2 pixels down puts more of it below.
    for (int i = 1; i <= 6; ++i) {
        QColor layer = shadow;
        layer.setAlphaF(0.09 * (7 - i) / 6.0);
        const double grow = i * r;
        painter.fillRect(QRectF(-grow, -grow + 2 * r, canvas.width() + 2 * grow, canvas.height() + 2 * grow), layer);
    }
}

// The editor's pass over an ordinary spread: pictures prepared for the screen, the frames
// outside the exposed region skipped, the placeholders of empty frames, and the editor's
// marks (safe area, crease, names, damaged and low-resolution marks).
class CanvasPageLayers final : public PageLayers {
public:
    CanvasPageLayers(SpreadCanvas& canvas, const Spread& spread, const QRectF& exposed, const QRegion& region)
        : canvas_(canvas)
        , spread_(spread)
        , exposed_(exposed)
        , region_(region)
    {
    }

    bool wantsFrame(const QRectF& rect) const override
    {
        // The region, not its bounding box: a moved frame and a guide across the spread
        // leave most frames untouched.
        const double bleed = kFrameBleed * canvas_.ratio();
        // The rectangle test is in canvas pixels and the region test in widget coordinates, hence
        // the conversion for the second one.
        return rect.adjusted(-bleed, -bleed, bleed, bleed).intersects(exposed_) && region_.intersects(canvas_.toWidget(rect));
    }
    void drawEmptyFrame(QPainter& painter, const PageFrame& frame) override
    {
        canvas_.paintEmptyFrame(painter, frame.rect, frame.page);
    }
    void drawFramePhoto(QPainter& painter, const PageFrame& frame) override
    {
        // Layout measures count 800 units across the whole spread, so a canvas 1600 pixels wide
        // gives a factor of 2.
        const double k = canvas_.canvasSize().width() / 800.0; // device pixels per layout unit
        const FrameGestures& gestures = canvas_.gestures_;
        const GestureKind gesture = gestures.kind();
        const bool changing =
            gestures.isActive()
            && std::find(gestures.frames().begin(), gestures.frames().end(), frame.key) != gestures.frames().end();
        // A frame being resized draws its picture scaled; it is prepared again on release.
        const bool resizing = changing && (gesture == GestureKind::Resize || gesture == GestureKind::GroupResize);
        // The photo is faded while it is panned, but its picture is still prepared, unlike during
        // a resize.
        if (changing && gesture == GestureKind::Pan) {
            painter.save();
            painter.setOpacity(0.65);
            canvas_.paintPhoto(painter, frame.slot, frame.photoRect, k, true);
            painter.restore();
        } else {
            canvas_.paintPhoto(painter, frame.slot, frame.photoRect, k, !resizing);
        }
    }
    void afterBackgrounds(QPainter& painter) override
    {
        canvas_.paintSafeArea(painter);
        canvas_.paintCrease(painter, leftPageColour(spread_));
    }
    void afterFrame(QPainter& painter, const PageFrame& frame) override
    {
        const double r = canvas_.ratio();
        // Relies on being called for frames that hold a photo.
        const PoolPhoto& photo = *frame.slot.image;
        if (canvas_.showNames_)
            canvas_.paintNameBadge(painter, photo, frame.rect);
        const bool damaged = photo.damaged;
        if (damaged)
            damagedmark::paint(painter, printmark::markRect(frame.rect, r), r);
        const double k = canvas_.canvasSize().width() / 800.0;
        // The corner belongs to the damaged mark when there is one, and this mark then moves one
        // slot to the left. event() repeats the same choice for the tooltips.
        if (const auto dpi = canvas_.printedDpi(frame.slot, frame.rect, k); dpi && printmark::isLow(*dpi))
            printmark::paint(painter, printmark::markRect(frame.rect, r, damaged ? 1 : 0), canvas_.theme_, r);
    }

    // An ordinary spread has no cover parts.
    void drawCoverPhoto(QPainter&, CoverSide) override {}
    void drawGrain(QPainter&, const QRectF&) override {}
    void drawLogo(QPainter&) override {}
    void drawTitle(QPainter&) override {}

private:
    // These refer to paintSpread's own arguments and locals, so the object must not outlive that
    // one paint.
    SpreadCanvas& canvas_;
    const Spread& spread_;
    const QRectF& exposed_;
    const QRegion& region_;
};

void SpreadCanvas::paintSpread(QPainter& painter, const QRectF& exposed, const QRegion& region)
{
    // During a gesture this is the preview. It cannot be null, because paintContent returns
    // earlier when there is no spread.
    const Spread& spread = *shownSpread();
    const QSize canvas = canvasSize();
    const double bleed = shownBleed();
    // The shadow belongs around the sheet including its bleed, so the origin moves out for it and
    // back again. A canvas of 800 by 400 with a bleed of 10 gets a shadow for 820 by 420.
    painter.translate(-bleed, -bleed);
    paintShadow(painter, QSize(int(std::ceil(canvas.width() + 2 * bleed)), int(std::ceil(canvas.height() + 2 * bleed))));
    painter.translate(bleed, bleed);
    CanvasPageLayers layers(*this, spread, exposed, region);
    paintSpreadPage(painter, spread, PageSheet{canvas, canvasDpi(), -bleed, canvas.height() + bleed, showNumbers_, bleed},
                    layers);
}

void SpreadCanvas::paintSafeArea(QPainter& painter)
{
    // Dashed, inside the album margin on every side of each page.
    const QSize canvas = canvasSize();
    const double half = canvas.width() / 2.0;
    // The margin is in layout units of 800 to the spread: 20 on a canvas 1600 wide is 40 pixels.
    const double inset = settings_->margin * canvas.width() / 800.0;
    if (!(inset > 0))
        return;
    painter.save();
    // Without antialiasing, on rounded positions and with a pen of whole pixels, the thin dashes
    // stay sharp instead of blurring over two rows.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen dashed(theme::color(theme_, PaletteRole::TextMuted), std::max(1.0, std::round(ratio())));
    dashed.setDashPattern({4, 4});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    for (const double pageLeft : {0.0, half}) {
        const QRectF page(pageLeft, 0, half, canvas.height());
        const QRectF safe = page.adjusted(inset, inset, -inset, -inset);
        // A margin of half the page or more leaves no area inside, and then nothing is drawn for
        // that page.
        if (safe.width() > 0 && safe.height() > 0)
            painter.drawRect(QRectF(std::round(safe.left()) + 0.5, std::round(safe.top()) + 0.5, std::round(safe.width()) - 1,
                                    std::round(safe.height()) - 1));
    }
    painter.restore();
}

void SpreadCanvas::paintCrease(QPainter& painter, const QColor& leftPage)
{
    // Between the pages, max(1, 2z) pixels wide.
    const QSize canvas = canvasSize();
    // The minimum applies before the screen ratio: a zoom of 0.4 at ratio 2 gives 1 × 2 = 2 device
    // pixels, and a zoom of 1 gives 4.
    const double crease = std::max(1.0, 2 * spreadZoom_) * ratio();
    painter.fillRect(QRectF(canvas.width() / 2.0 - crease / 2, 0, crease, canvas.height()), onPage(leftPage, 22));
}

void SpreadCanvas::paintPhoto(QPainter& painter, const Slot& frame, const QRectF& rect, double k, bool prepare)
{
    const PoolPhoto& photo = *frame.image;
    const QImage source = images_.best(frame.image, PhotoImages::Quality::Display);
    if (source.isNull())
        return; // the page shows until the picture is decoded
    // The stored aspect ratio comes first, so the photo does not shift when a better copy with
    // slightly different rounding replaces a thumbnail. The picture's own proportions serve when
    // none is stored.
    const double aspect = photo.aspectRatio > 0 ? photo.aspectRatio : double(source.width()) / source.height();
    const PhotoPlacement placement = framePhotoPlacement(frame, rect, k, aspect);
    const QPainterPath clip = frameClip(rect, settings_->cornerRadiusOr(), k);
    const FramePictures::Picture picture = pictures_.find(FramePictures::keyOf(frame.id, photo.id), source, placement, prepare);
    FramePictures::draw(painter, picture, placement, clip, rect.top(), rect.bottom());
}

std::optional<double> SpreadCanvas::printedDpi(const Slot& frame, const QRectF& rect, double k) const
{
    if (!frame.image)
        return std::nullopt;
    const std::string& id = frame.image->id;
    // A thumbnail says nothing about the original's size.
    const QImage display = images_.decoded(id, PhotoImages::Quality::Display);
    if (display.isNull())
        return std::nullopt;
    const double aspect = frame.image->aspectRatio > 0 ? frame.image->aspectRatio : double(display.width()) / display.height();
    // The placement and the canvas density grow together with zoom and screen ratio, so the answer
    // stays the same apart from rounding. A copy 1000 pixels wide, placed 800 wide at 200 per
    // inch, covers 4 inches and prints at 250.
    return printmark::knownPrintDpi(display, framePhotoPlacement(frame, rect, k, aspect), canvasDpi());
}

std::optional<double> SpreadCanvas::printedDpi(FrameKey key) const
{
    const PageSide side = key.side;
    const int index = key.index;
    // The place is looked up in the spread as shown, preview included, so the tooltip agrees with
    // the painted mark during a gesture as well.
    const Spread* shown = shownSpread();
    if (!shown || shown->isCover() || !settings_ || index < 0 || index >= int(shown->page(side).size()))
        return std::nullopt;
    const QSize canvas = canvasSize();
    const Slot& frame = *shown->page(side)[std::size_t(index)];
    return printedDpi(frame, framePixelRect(frame, side, canvas), canvas.width() / 800.0);
}

void SpreadCanvas::paintEmptyFrame(QPainter& painter, const QRectF& rect, const QColor& page)
{
    const double r = ratio();
    painter.save();
    painter.setPen(QPen(onPage(page, 30), r));
    painter.setBrush(onPage(page, 4));
    // The border is one logical pixel thick and centred on its path, so moving the path in by half
    // keeps the stroke inside the frame.
    const double half = 0.5 * r;
    painter.drawRect(rect.adjusted(half, half, -half, -half));
    // The plus sign: 18 × zoom pixels.
    const double arm = std::min({9 * spreadZoom_ * r, rect.width() / 3, rect.height() / 3});
    if (arm > 1) {
        QPen plus(onPage(page, 70), std::max(1.0, 2 * spreadZoom_ * r));
        plus.setCapStyle(Qt::RoundCap);
        painter.setPen(plus);
        const QPointF c = rect.center();
        painter.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
        painter.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
    }
    painter.restore();
}

void SpreadCanvas::paintNameBadge(QPainter& painter, const PoolPhoto& photo, const QRectF& rect)
{
    const double r = ratio();
    QFont font = this->font();
    font.setPixelSize(std::max(1, int(std::round(11 * r))));
    const QFontMetricsF metrics(font);
    // The strip is the text's height plus 8 logical pixels, but no taller than the frame: text 14
    // high makes 22, and a frame only 15 high gets 15.
    const double height = std::min(rect.height(), metrics.height() + 8 * r);
    const QRectF strip(rect.left(), rect.bottom() - height, rect.width(), height);
    QColor back = theme::color(theme_, PaletteRole::BgSecondary);
    back.setAlphaF(0.85);
    painter.save();
    // In a frame lower than the text the letters would stick out, so the clip holds them inside.
    // Names that are too long end in an ellipsis.
    painter.setClipRect(rect);
    painter.fillRect(strip, back);
    painter.setFont(font);
    painter.setPen(theme::color(theme_, PaletteRole::TextPrimary));
    const QRectF text = strip.adjusted(6 * r, 0, -6 * r, 0);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     metrics.elidedText(QString::fromStdString(photo.name), Qt::ElideRight, text.width()));
    painter.restore();
}

void SpreadCanvas::paintCoverSheet(QPainter& painter)
{
    const QSize canvas = canvasSize();
    const double r = ratio();
    const QRectF sheet(QPointF(0, 0), QSizeF(canvas));

    QFont font = this->font();
    font.setPixelSize(std::max(1, int(std::round(12 * r))));
    painter.setFont(font);
    painter.setPen(theme::color(theme_, PaletteRole::TextSecondary));
    // The negative position puts the caption above the sheet, from 28 to 8 logical pixels over its
    // edge, inside the cover's padding of 40.
    painter.drawText(QRectF(0, -28 * r, canvas.width(), 20 * r), Qt::AlignLeft | Qt::AlignBottom, kCoverCaption);

    const double bleed = shownBleed();
    painter.translate(-bleed, -bleed);
    paintShadow(painter, QSize(int(std::ceil(canvas.width() + 2 * bleed)), int(std::ceil(canvas.height() + 2 * bleed))));
    painter.translate(bleed, bleed);
    if (bleed > 0) {
        // The cover's bleed takes the colour of the spine, which runs under the whole sheet.
        const QColor spine = cssColorOr(spread_->cover.spineColorOr(), kDefaultCoverColour);
        painter.fillRect(sheet.adjusted(-bleed, -bleed, bleed, bleed), spine);
    }
    if (!coverEditor_) { // else the editor lies over the sheet
        const QImage& drawn = cover_.sheet();
        // Until a first sheet has been rendered, a plain rectangle stands in its place.
        if (drawn.isNull() || cover_.sheetCover() == nullptr) {
            painter.fillRect(sheet, theme::color(theme_, PaletteRole::BgSecondary));
        } else {
            // After a zoom the previous sheet is stretched to the new size until the next render
            // is done. Smoothing is only needed then, since a sheet of the right size maps pixel
            // to pixel.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, drawn.size() != canvas);
            painter.drawImage(sheet, drawn);
        }
    }
    // Drawn last, so the guides lie over the sheet.
    if (showGuides_)
        paintGuides(painter);
}

} // namespace quillory
