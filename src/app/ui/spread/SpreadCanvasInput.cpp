// The spread canvas as the spread editor: selection, pointer gestures, keys, drops, the photo
// toolbar, the frame buttons and menu, and what it draws over the frames for them.
#include "ui/spread/SpreadCanvas.h"

#include "ui/common/SheetEditor.h"

#include "document/AlbumSize.h"
#include "layout/EditorSpacing.h"
#include "output/SpreadPlacements.h"
#include "session/DesignerSession.h"
#include "session/PhotoServices.h"
#include "ui/DesignerViewState.h"
#include "ui/Icons.h"
#include "ui/ScreenServices.h"
#include "ui/Theme.h"
#include "ui/common/PhotoImages.h"
#include "ui/spread/CanvasDrops.h"
#include "ui/spread/EditorOverlay.h"
#include "ui/spread/FrameContextMenu.h"
#include "ui/common/PhotoToolbar.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace quillory {

namespace {

// Distances here are in widget coordinates: with the spread's bottom edge at 500, the button's top
// lies at 516.
constexpr int kAddFrameGap = 16; // below the spread
constexpr int kRemoveButtonSize = 24;
constexpr int kRemoveButtonInset = 6; // inside the empty frame's top-right corner
constexpr double kPanOutlineWidth = 2;

// The remove buttons of empty frames carry their frame's page as a property.
PageSide pageSideProperty(const QObject& button)
{
    // A button without the property reads as false and so counts as a left-page one.
    // refreshButtons sets the property before it shows a button.
    return button.property("rightPage").toBool() ? PageSide::Right : PageSide::Left;
}

bool contains(const FrameKeys& keys, FrameKey key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

Qt::CursorShape cursorFor(ResizeHandle handle)
{
    // Opposite handles share a cursor, since they pull along the same line. The return after the
    // switch covers a value that matches none of the cases.
    switch (handle) {
    case ResizeHandle::NW:
    case ResizeHandle::SE:
        return Qt::SizeFDiagCursor;
    case ResizeHandle::NE:
    case ResizeHandle::SW:
        return Qt::SizeBDiagCursor;
    case ResizeHandle::N:
    case ResizeHandle::S:
        return Qt::SizeVerCursor;
    case ResizeHandle::E:
    case ResizeHandle::W:
        return Qt::SizeHorCursor;
    }
    return Qt::ArrowCursor;
}

} // namespace

// ---- Setting up -----------------------------------------------------------------------------------

void SpreadCanvas::enableEditing(ScreenServices& services)
{
    // Editing is switched on once. A second call returns here, so the child widgets and
    // connections below are not made twice.
    if (services_)
        return;
    // Kept as a plain pointer and used by nearly all the handlers below, so the services have to
    // outlive the canvas.
    services_ = &services;
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, Qt sends move events only while a button is held, and hoverAt would get
    // nothing to work with.
    setMouseTracking(true);
    setAcceptDrops(true);
    // Files dropped from the desktop are taken by the pages.
    setProperty("data-drop-import", true);
    drops_ = new CanvasDrops(services, this);

    toolbar_ = new PhotoToolbar(this);
    toolbar_->hide();
    // During a swap drag the toolbar is the drag's source, so a request to hide it is ignored
    // until startSwapDrag has ended.
    connect(toolbar_, &PhotoToolbar::hideRequested, this, [this] {
        if (!swapDragging_)
            hideToolbar();
    });
    // The toolbar's grip starts the same move gesture as a press on the canvas. Its positions are
    // global, so they are mapped to the canvas first. A gesture that is already running is left
    // alone.
    connect(toolbar_, &PhotoToolbar::movePressed, this, [this](QPointF global) {
        if (toolbarKey_ && !gestures_.isActive())
            beginMove(*toolbarKey_, mapFromGlobal(global));
    });
    connect(toolbar_, &PhotoToolbar::moveDragged, this, [this](QPointF global) { gestureMovedTo(mapFromGlobal(global)); });
    // The gesture may have been cancelled with Escape before the grip is let go, so the release
    // ends a move and nothing else.
    connect(toolbar_, &PhotoToolbar::moveReleased, this, [this] {
        if (gestures_.kind() == GestureKind::Move)
            finishGesture();
    });
    connect(toolbar_, &PhotoToolbar::swapDragRequested, this, &SpreadCanvas::startSwapDrag);
    DesignerSession& session = services.session;
    connect(toolbar_, &PhotoToolbar::zoomInClicked, this,
            [this, &session] { toolbarAction([&session](FrameKey k) { session.frameEdits().zoomFramePhoto(k, 0.1); }); });
    connect(toolbar_, &PhotoToolbar::zoomOutClicked, this,
            [this, &session] { toolbarAction([&session](FrameKey k) { session.frameEdits().zoomFramePhoto(k, -0.1); }); });
    connect(toolbar_, &PhotoToolbar::rotateLeftClicked, this,
            [this, &session] { toolbarAction([&session](FrameKey k) { session.frameEdits().rotateFramePhoto(k, -1); }); });
    connect(toolbar_, &PhotoToolbar::rotateRightClicked, this,
            [this, &session] { toolbarAction([&session](FrameKey k) { session.frameEdits().rotateFramePhoto(k, 1); }); });
    connect(toolbar_, &PhotoToolbar::removeClicked, this, [this, &session] {
        // hideToolbar resets toolbarKey_. The key arrives here by value, so it still names the
        // frame when reflowPage is called.
        toolbarAction([this, &session](FrameKey k) {
            hideToolbar();
            session.frameEdits().reflowPage(k);
        });
    });

    addFrame_ = new QPushButton(QStringLiteral("Frame"), this);
    addFrame_->setObjectName(QStringLiteral("spreadAddFrame"));
    addFrame_->setAccessibleName(kAddFrameTitle);
    addFrame_->setToolTip(kAddFrameTitle);
    addFrame_->setFocusPolicy(Qt::TabFocus);
    addFrame_->hide();
    connect(addFrame_, &QPushButton::clicked, this, &SpreadCanvas::addEmptyFrame);

    // A pool selection switches the canvas into placing photos: the frame buttons let clicks
    // through and the toolbar goes away. Both depend on placingPhotos or the pool, so both are
    // refreshed.
    connect(&session, &DesignerSession::poolSelectionChanged, this, [this] {
        refreshButtons();
        refreshToolbar();
    });
    connect(&session, &DesignerSession::themeChanged, this, [this, &session] {
        toolbar_->setTheme(session.theme());
        refreshButtons();
    });
    // The connection above reports later theme changes; the theme in force now has to be applied
    // by hand.
    toolbar_->setTheme(session.theme());
    refreshButtons();
}

// ---- Geometry -------------------------------------------------------------------------------------

QRectF SpreadCanvas::spreadRectF() const
{
    // With no canvas the result is an empty rectangle, which contains no point, so pageUnder then
    // finds no page.
    const QSize canvas = canvasSize();
    if (canvas.isEmpty())
        return {};
    // Canvas size and origin are in device pixels, widget coordinates are not. At a ratio of 2, a
    // canvas 1600 pixels wide gives a rectangle 800 wide.
    const double r = ratio();
    return QRectF(QPointF(drawingOrigin()) / r, QSizeF(canvas) / r);
}

SpreadView SpreadCanvas::spreadView() const
{
    const QRectF rect = spreadRectF();
    return SpreadView{rect, rect.width() / 800};
}

QRectF SpreadCanvas::frameRectIn(const Spread& spread, FrameKey key) const
{
    // The key may name a place that has no frame in this spread. The empty rectangle returned then
    // contains no pointer position, and placeToolbar checks for it.
    const Slot* frame = findFrame(spread, key);
    if (!frame)
        return {};
    // The pixel rectangle is worked out first and divided by the ratio afterwards, so that the
    // result lies on the frame as drawn. At a ratio of 2, a frame 300 pixels wide comes out 150
    // wide.
    const double r = ratio();
    const QRectF rect = framePixelRect(*frame, key.side, canvasSize()).translated(drawingOrigin());
    return QRectF(rect.topLeft() / r, rect.size() / r);
}

QRectF SpreadCanvas::selectionBoxRect(const Spread& spread) const
{
    // The selection can still hold places that are gone from the spread passed in; they must not
    // take part in the box.
    FrameKeys keys;
    for (const FrameKey key : selection_.keys())
        if (findFrame(spread, key))
            keys.push_back(key);
    if (keys.empty())
        return {};
    // The box is in percent of the whole spread. With the spread starting at x 100 and 800 wide, a
    // left of 25 becomes 100 + 0.25 * 800 = 300.
    const SpreadBox box = selectionBox(spread, keys);
    const QRectF s = spreadRectF();
    return QRectF(QPointF(s.left() + box.left / 100 * s.width(), s.top() + box.top / 100 * s.height()),
                  QPointF(s.left() + box.right / 100 * s.width(), s.top() + box.bottom / 100 * s.height()));
}

std::optional<FrameKey> SpreadCanvas::frameUnder(QPointF pos) const
{
    // Callers rely on this check: a key that comes back means there is a spread and it is not a
    // cover, so they may dereference spread_.
    if (!spread_ || spread_->isCover())
        return std::nullopt;
    // The topmost: right-page frames are drawn over left-page ones, later over earlier.
    for (const PageSide side : {PageSide::Right, PageSide::Left})
        for (int i = int(spread_->page(side).size()) - 1; i >= 0; --i)
            if (frameRectIn(*spread_, {side, i}).contains(pos))
                return FrameKey{side, i};
    return std::nullopt;
}

std::optional<PageSide> SpreadCanvas::pageUnder(QPointF pos) const
{
    const QRectF spread = spreadRectF();
    if (!spread_ || spread_->isCover() || !spread.contains(pos))
        return std::nullopt;
    // The middle line belongs to the right page. For a spread from 100 to 1100, x = 600 is right
    // and 599 is left.
    return pos.x() >= spread.center().x() ? PageSide::Right : PageSide::Left;
}

bool SpreadCanvas::placingPhotos() const
{
    // Needs services_, so it may be called only once editing is enabled. While this is true,
    // presses on frames and buttons serve the photo being placed, not the selection.
    const DesignerSession& session = services_->session;
    return !session.poolSelection().isEmpty() || swapDragging_;
}

FrameGestures::Setup SpreadCanvas::gestureSetup() const
{
    // Dereferences settings_, which is why mousePressEvent refuses to start without settings.
    return FrameGestures::Setup{spread_, editorSpacing(*settings_), parseAlbumSize(settings_->size), spreadView()};
}

// ---- Selection ------------------------------------------------------------------------------------

void SpreadCanvas::setSelection(FrameKeys keys)
{
    // Copied before the change, because selectionEdited has to repaint where the old decorations
    // were. An unchanged selection causes no repaint and no signal.
    const FrameKeys before = selection_.keys();
    if (selection_.set(std::move(keys)))
        selectionEdited(before);
}

void SpreadCanvas::selectionEdited(const FrameKeys& before)
{
    // Both the old and the new places are repainted, measured in the shown spread, which during a
    // gesture may be the preview.
    if (const Spread* shown = shownSpread())
        update(decorationRegion(*shown, before) + decorationRegion(*shown, selection_.keys()));
    reportEditorPhoto();
    refreshToolbar();
    Q_EMIT selectionChanged();
}

void SpreadCanvas::keepSelectionValid()
{
    const FrameKeys before = selection_.keys();
    // Without an editable spread the whole selection goes; otherwise the places that no longer
    // exist are dropped. Either call tells whether something changed.
    if (spread_ && !spread_->isCover() ? selection_.prune(*spread_) : selection_.clear())
        selectionEdited(before);
    else
        reportEditorPhoto();
}

QRegion SpreadCanvas::decorationRegion(const Spread& spread, const FrameKeys& selected) const
{
    QRegion region;
    if (spread.isCover())
        return region;
    // Places of frames removed meanwhile have nothing drawn for them.
    FrameKeys keys;
    // Filtering first also keeps the count right: of two selected frames with one removed, the
    // other is treated as a single selection.
    std::copy_if(selected.begin(), selected.end(), std::back_inserter(keys), [&](FrameKey k) { return findFrame(spread, k); });
    if (keys.empty())
        return region;
    // The flag is set for a lone frame, which paintEditor gives handles. In a multiple selection
    // the frames have bare outlines and the flag goes to the common box below.
    for (const FrameKey key : keys)
        region += editoroverlay::decorationRegion(frameRectIn(spread, key), keys.size() == 1);
    // The same percent conversion as in selectionBoxRect, for the given list of frames instead of
    // the current selection, so that former selections can be repainted too.
    if (keys.size() >= 2) {
        const SpreadBox box = selectionBox(spread, keys);
        const QRectF s = spreadRectF();
        region += editoroverlay::decorationRegion(
            QRectF(QPointF(s.left() + box.left / 100 * s.width(), s.top() + box.top / 100 * s.height()),
                   QPointF(s.left() + box.right / 100 * s.width(), s.top() + box.bottom / 100 * s.height())),
            true);
    }
    return region;
}

void SpreadCanvas::reportEditorPhoto()
{
    // Passes on null when there is no editable spread, so the view does not keep a photo from a
    // spread shown earlier.
    const PhotoRef photo = spread_ && !spread_->isCover() ? selection_.photo(*spread_) : nullptr;
    services_->view.setEditorPhoto(photo);
}

void SpreadCanvas::selectInBox()
{
    const QRectF box = gestures_.box();
    FrameKeys keys;
    // Touching the box is enough; a frame need not lie inside it. The selection is rebuilt from
    // nothing on each move, so frames drop out again when the box shrinks.
    for (const FrameKey key : EditorSelection::allFrames(*spread_))
        if (frameRectIn(*spread_, key).intersects(box))
            keys.push_back(key);
    setSelection(std::move(keys));
}

// ---- Pointer ----------------------------------------------------------------------------------------

void SpreadCanvas::mousePressEvent(QMouseEvent* event)
{
    // A running gesture blocks new presses, so it cannot be replaced half way, for instance while
    // the toolbar's grip is being dragged.
    if (!isEditing() || !spread_ || spread_->isCover() || !settings_ || event->button() != Qt::LeftButton
        || gestures_.isActive()) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPointF pos = event->position();
    const bool placing = placingPhotos();
    // Handles are tested before frames, so a press on a handle resizes even where it overlaps a
    // frame. While a photo is being placed they are skipped, and the press reaches the frame
    // beneath.
    if (!placing) {
        if (const std::optional<FrameKey> single = selection_.single()) {
            if (const auto handle = editoroverlay::handleAt(frameRectIn(*spread_, *single), pos)) {
                hideToolbar();
                gestures_.beginResize(gestureSetup(), *single, *handle, pos);
                return;
            }
        } else if (selection_.size() >= 2) {
            if (const auto handle = editoroverlay::handleAt(selectionBoxRect(*spread_), pos)) {
                gestures_.beginGroupResize(gestureSetup(), selection_.keys(), *handle, pos);
                return;
            }
        }
    }
    if (const std::optional<FrameKey> key = frameUnder(pos)) {
        pressFrame(*key, event);
        return;
    }
    // A press beside the frames while placing leaves the selection as it is and starts no box.
    if (placing)
        return;
    // Empty page area starts a selection box. Outside the pages there is nothing to select, so the
    // press clears the selection at once.
    if (pageUnder(pos)) {
        gestures_.beginBox(gestureSetup(), pos);
        return;
    }
    setSelection({});
}

void SpreadCanvas::pressFrame(FrameKey key, QMouseEvent* event)
{
    DesignerSession& session = services_->session;
    const Slot* frame = findFrame(*spread_, key);
    // A chosen pool photo takes precedence over selecting and dragging. The first of the chosen
    // photos goes into the frame.
    if (!session.poolSelection().isEmpty()) {
        session.frameEdits().placePhoto(key, session.poolSelection().front());
        return;
    }
    if (swapDragging_)
        return;
    // Toggling changes the selection in place, without setSelection, so the former keys are saved
    // and the change announced here. No gesture starts, so that further frames can be added.
    if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
        const FrameKeys before = selection_.keys();
        selection_.toggle(key);
        selectionEdited(before);
        return;
    }
    const QPointF pos = event->position();
    // An empty frame has no photo to pan, and a frame in a multiple selection moves with its
    // group. A frame with a photo is otherwise panned; to move it alone the toolbar's grip is
    // used.
    if (!frame->image || (selection_.size() >= 2 && selection_.contains(key))) {
        beginMove(key, pos);
        return;
    }
    setSelection({key});
    // Recorded as hovered already, so that the next hoverAt over this frame does not treat it as
    // newly entered.
    hoverFrame_ = key;
    showToolbarFor(key);
    gestures_.beginPan(gestureSetup(), key, pos);
    setCursor(Qt::ClosedHandCursor);
    // Repaints a little beyond the frame, since the outline that paintEditor draws round a panned
    // frame has a width of its own.
    update(frameRectIn(*spread_, key).toAlignedRect().adjusted(-4, -4, 4, 4));
}

void SpreadCanvas::beginMove(FrameKey lead, QPointF press)
{
    // A lead frame inside a multiple selection takes the whole selection along. With frames A and
    // B selected, dragging B moves both, while dragging C first makes C the selection and moves it
    // alone.
    FrameKeys moving = selection_.keys();
    if (!(moving.size() >= 2 && contains(moving, lead))) {
        moving = {lead};
        setSelection(moving);
    }
    gestures_.beginMove(gestureSetup(), std::move(moving), lead, press);
}

void SpreadCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!isEditing()) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // Hovering is left out while a button is held without a gesture, so cursor and toolbar do not
    // change during such a drag.
    if (gestures_.isActive())
        gestureMovedTo(event->position());
    else if (event->buttons() == Qt::NoButton)
        hoverAt(event->position());
}

void SpreadCanvas::gestureMovedTo(QPointF pos)
{
    // Preview, guides and box are copied before moveTo replaces them, because the areas they
    // covered have to be repainted as well as the new ones.
    const SpreadRef before = gestures_.preview();
    const GuideLines guidesBefore = gestures_.guides();
    const QRectF boxBefore = gestures_.box();
    if (!gestures_.moveTo(pos))
        return;
    const QRectF spread = spreadRectF();
    // A box gesture changes the selection and no frames. The old and new box are repainted
    // together, with a margin for the line, and the selection follows the box while it is dragged.
    if (gestures_.kind() == GestureKind::Box) {
        update(boxBefore.united(gestures_.box()).adjusted(-2, -2, 2, 2).toAlignedRect());
        selectInBox();
        return;
    }
    QRegion region = editoroverlay::guideRegion(guidesBefore, spread) + editoroverlay::guideRegion(gestures_.guides(), spread);
    const SpreadRef& now = gestures_.preview();
    // The first step has no earlier preview to compare with. Where the preview has changed, the
    // frames that differ are repainted, along with the selection's outlines and handles at both
    // places.
    if (before && now && before != now) {
        updateChangedFrames(*before, *now);
        region += decorationRegion(*before, selection_.keys()) + decorationRegion(*now, selection_.keys());
        // The remove buttons are child widgets, so they do not move with the painting.
        // placeButtons reads the shown spread and so follows the preview.
        if (!removeButtons_.isEmpty())
            placeButtons();
    }
    update(region);
}

void SpreadCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (isEditing() && event->button() == Qt::LeftButton && gestures_.isActive()) {
        // The release point counts as a last move, so the frames land where the button was let go
        // even if no move event came for that point.
        gestureMovedTo(event->position());
        finishGesture();
        // finishGesture resets the cursor; this sets the one that fits what now lies under the
        // pointer.
        hoverAt(event->position());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SpreadCanvas::finishGesture()
{
    // Preview, guides, box and selection are read before finish ends the gesture, so that what
    // they left on the canvas can be cleared afterwards.
    const SpreadRef shown = gestures_.preview();
    const QRegion marks =
        editoroverlay::guideRegion(gestures_.guides(), spreadRectF()) + gestures_.box().adjusted(-2, -2, 2, 2).toAlignedRect();
    const FrameKeys selected = selection_.keys();
    const FrameGestures::Outcome outcome = gestures_.finish();
    update(marks);
    // Goes back from the preview to the spread as it stands: frames that differ are repainted, and
    // so are the decorations where the preview had them. The session is told of the new frames
    // further down.
    if (shown && spread_) {
        updateChangedFrames(*shown, *spread_);
        update(decorationRegion(*shown, selected));
    }
    unsetCursor();
    DesignerSession& session = services_->session;
    switch (outcome.kind) {
    case GestureKind::Move:
    case GestureKind::Resize:
    case GestureKind::GroupResize:
        // An outcome without frames leaves spread and selection as they are.
        if (outcome.frames) {
            const FrameKeys keys = outcome.frames->keys;
            // A frame moved by the toolbar's grip keeps its toolbar, also on the other page.
            if (toolbarKey_ && keys.size() == 1 && outcome.kind == GestureKind::Move)
                toolbarKey_ = keys.front();
            selection_.set(keys); // where the frames land; announced below
            // The session gets both pages in one call, since a move can take frames from one page
            // to the other. The selection already names the landing places by now, so whatever
            // reacts to the update finds the new keys.
            session.frameEdits().updateFrames(outcome.frames->spread.left, outcome.frames->spread.right);
            setSelection(keys);
            keepSelectionValid();
            // Announced here with the keys from before the gesture, because setSelection stays
            // silent when the keys are already set. This also repaints the places the frames have
            // left.
            selectionEdited(selected);
        }
        break;
    case GestureKind::Pan:
        if (outcome.crop)
            session.frameEdits().setFrameCrop(outcome.crop->first, outcome.crop->second);
        break;
    case GestureKind::Box:
        // A press on the page that was released without drawing a box is a plain click and clears
        // the selection.
        if (!outcome.boxMoved) {
            setSelection({});
        } else if (spread_) {
            // Empty frames do not count. With three photo frames and an empty one, a box over the
            // three still counts as selecting all. The size test is needed because all_of is true
            // for an empty list.
            const FrameKeys photos = EditorSelection::photoFrames(*spread_);
            const bool all = std::all_of(photos.begin(), photos.end(), [this](FrameKey k) { return selection_.contains(k); });
            if (photos.size() >= 2 && all)
                session.frameEdits().selectAllFrames();
        }
        break;
    case GestureKind::None:
        break;
    }
    // Buttons and toolbar go to the final frame places. refreshToolbar comes last, since it may
    // show again a toolbar that was kept hidden during a resize.
    placeButtons();
    placeToolbar();
    refreshToolbar();
}

void SpreadCanvas::cancelGesture()
{
    if (!gestures_.isActive())
        return;
    // As in finishGesture, the preview and its marks are read first, so they can be wiped once the
    // gesture is gone. Nothing is sent to the session, so the spread stays as it was.
    const SpreadRef shown = gestures_.preview();
    const QRegion marks =
        editoroverlay::guideRegion(gestures_.guides(), spreadRectF()) + gestures_.box().adjusted(-2, -2, 2, 2).toAlignedRect();
    gestures_.cancel();
    update(marks);
    if (shown && spread_ && !spread_->isCover())
        updateChangedFrames(*shown, *spread_);
    unsetCursor();
}

void SpreadCanvas::hoverAt(QPointF pos)
{
    if (!spread_ || spread_->isCover())
        return;
    const std::optional<FrameKey> key = frameUnder(pos);
    // Cursor: the handles, then what a press on a frame does.
    Qt::CursorShape cursor = Qt::ArrowCursor;
    std::optional<ResizeHandle> handle;
    // The same order and conditions as in mousePressEvent, so that the cursor announces what a
    // press at this point would do. A change to one has to be made in the other.
    if (!placingPhotos()) {
        if (const auto single = selection_.single())
            handle = editoroverlay::handleAt(frameRectIn(*spread_, *single), pos);
        else if (selection_.size() >= 2)
            handle = editoroverlay::handleAt(selectionBoxRect(*spread_), pos);
    }
    if (handle) {
        cursor = cursorFor(*handle);
    } else if (key) {
        const Slot* frame = findFrame(*spread_, *key);
        // The condition under which pressFrame moves a frame instead of panning its photo.
        const bool moves = !frame->image || (selection_.size() >= 2 && selection_.contains(*key));
        cursor = placingPhotos() ? Qt::PointingHandCursor : moves ? Qt::SizeAllCursor : Qt::OpenHandCursor;
    }
    if (cursor == Qt::ArrowCursor)
        unsetCursor();
    else
        setCursor(cursor);

    // Moves within the same frame end here, so the toolbar is handled only when the pointer enters
    // or leaves a frame.
    if (key == hoverFrame_)
        return;
    hoverFrame_ = key;
    const Slot* frame = key ? findFrame(*spread_, *key) : nullptr;
    // Hovering sets the toolbar's frame, but refreshToolbar shows it only for a frame that is the
    // single selection. Entering another photo therefore hides the toolbar, while an empty frame
    // or the bare page schedules the hiding.
    if (frame && frame->image)
        showToolbarFor(*key);
    else if (toolbar_->isVisible())
        toolbar_->scheduleHide();
}

void SpreadCanvas::leaveEvent(QEvent* event)
{
    if (isEditing()) {
        // Forgotten so that coming back into the same frame counts as entering it and can bring
        // the toolbar back.
        hoverFrame_.reset();
        if (toolbar_->isVisible())
            toolbar_->scheduleHide();
    }
    QWidget::leaveEvent(event);
}

// ---- Keys -------------------------------------------------------------------------------------------

void SpreadCanvas::keyPressEvent(QKeyEvent* event)
{
    // Keys the editor does not use go on to QWidget, which lets the parent widget have them.
    if (handleEditorKey(*event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

bool SpreadCanvas::handleEditorKey(const QKeyEvent& event)
{
    if (!isEditing() || !spread_ || spread_->isCover())
        return false;
    DesignerSession& session = services_->session;
    const bool command = event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (command && event.key() == Qt::Key_A) {
        // The canvas selects its frames itself and also tells the session, as finishGesture does
        // when a box has taken in all photo frames.
        setSelection(EditorSelection::allFrames(*spread_));
        session.frameEdits().selectAllFrames();
        return true;
    }
    // With neither a gesture nor a selection, Escape is not taken and remains free for others.
    // Otherwise one press ends both.
    if (event.key() == Qt::Key_Escape && (gestures_.isActive() || !selection_.isEmpty())) {
        cancelGesture();
        setSelection({});
        return true;
    }
    // While pool photos are chosen, Delete is not taken here, so that it does not remove frames
    // during placing.
    if ((event.key() == Qt::Key_Delete || event.key() == Qt::Key_Backspace) && !selection_.isEmpty()
        && session.poolSelection().isEmpty()) {
        // The keys are copied before the selection is cleared. Clearing comes first because keys
        // are positions on a page: after a removal, an old key could name another frame.
        const FrameKeys removed = selection_.keys();
        setSelection({});
        hideToolbar();
        session.frameEdits().removeFrames(removed);
        return true;
    }
    return false;
}

// ---- Photo toolbar ----------------------------------------------------------------------------------

std::optional<FrameKey> SpreadCanvas::toolbarFrame() const
{
    // toolbarKey_ alone does not mean a visible toolbar; hovering an unselected photo sets it too.
    return toolbar_ && toolbar_->isVisible() ? toolbarKey_ : std::nullopt;
}

void SpreadCanvas::showToolbarFor(FrameKey key)
{
    toolbarKey_ = key;
    // A hide scheduled when the pointer left a frame would otherwise still strike after the
    // toolbar has moved to this one.
    toolbar_->cancelHide();
    placeToolbar();
    refreshToolbar();
}

void SpreadCanvas::placeToolbar()
{
    if (!toolbar_ || !toolbarKey_ || !spread_ || spread_->isCover())
        return;
    const QRectF frame = frameRectIn(*spread_, *toolbarKey_);
    if (frame.isEmpty())
        return;
    const QRectF spread = spreadRectF();
    // The half of the spread that holds the frame. For a spread 1000 wide starting at 100, a
    // right-page frame gets a page from 600 to 1100.
    const QRectF page(spread.left() + (toolbarKey_->side == PageSide::Right ? spread.width() / 2 : 0), spread.top(),
                      spread.width() / 2, spread.height());
    // The visible part can be smaller than the widget, for example inside a scroll area. When
    // nothing is visible yet, the whole widget stands in so that there is an area to place the
    // toolbar in.
    QRect visible = visibleRegion().boundingRect();
    if (visible.isEmpty())
        visible = rect();
    toolbar_->move(PhotoToolbar::placementFor(frame, page, visible).topLeft);
}

void SpreadCanvas::refreshToolbar()
{
    if (!toolbar_)
        return;
    // Tolerates a key without a frame: the pointer stays null and the toolbar is hidden, unless a
    // swap drag is running from it.
    const Slot* frame = toolbarKey_ && spread_ && !spread_->isCover() ? findFrame(*spread_, *toolbarKey_) : nullptr;
    // Starting a swap drag makes placingPhotos true, yet the toolbar stays up because the drag was
    // started from it.
    const bool draggingFromIt = swapDragging_ && toolbar_->isVisible();
    const bool shown =
        draggingFromIt
        || (frame && frame->image && selection_.single() == toolbarKey_ && services_->session.poolSelection().isEmpty()
            && gestures_.kind() != GestureKind::Resize && gestures_.kind() != GestureKind::GroupResize);
    // At scale 1 there is nothing to zoom out of, so the button is off; at 1.1 it is on.
    if (frame)
        toolbar_->setZoomOutEnabled(frame->scaleOr1() > 1);
    // Acts only on a change. The toolbar is placed before it is shown, so it does not flash at its
    // former place, and raised above the other child widgets.
    if (shown && !toolbar_->isVisible()) {
        placeToolbar();
        toolbar_->show();
        toolbar_->raise();
    } else if (!shown && toolbar_->isVisible()) {
        toolbar_->hide();
    }
}

void SpreadCanvas::hideToolbar()
{
    toolbarKey_.reset();
    // The pointer entering a frame again (also the one it is over) brings the toolbar back.
    hoverFrame_.reset();
    if (toolbar_) {
        toolbar_->cancelHide();
        toolbar_->hide();
    }
}

void SpreadCanvas::toolbarAction(const std::function<void(FrameKey)>& action)
{
    // The spread may have changed since the toolbar was shown, so the frame is looked up again and
    // a click for a vanished frame does nothing.
    if (toolbarKey_ && spread_ && findFrame(*spread_, *toolbarKey_))
        action(*toolbarKey_);
}

void SpreadCanvas::startSwapDrag()
{
    if (!toolbarKey_ || !spread_)
        return;
    const Slot* frame = findFrame(*spread_, *toolbarKey_);
    if (!frame || !frame->image)
        return;
    // Copied, because toolbarKey_ can change while the drag is being set up and run.
    const FrameKey key = *toolbarKey_;
    auto* drag = new QDrag(toolbar_);
    drag->setMimeData(CanvasDrops::slotData(key, frame->image->id));
    // Takes a thumbnail if one is at hand; without it the drag goes ahead with no picture. Scaling
    // keeps the proportions, so 300 by 200 becomes 96 by 64.
    const QImage thumb = images_.peek(frame->image->id, PhotoImages::Quality::Thumbnail);
    if (!thumb.isNull())
        drag->setPixmap(QPixmap::fromImage(thumb.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // The dragged frame travels in the drag's data; the canvas only knows that it is dragging.
    swapDragging_ = true;
    // With swapDragging_ set, the frame buttons become transparent to the mouse and the toolbar is
    // held visible. The same two calls after the drag undo this.
    refreshButtons();
    refreshToolbar();
    // exec runs its own event loop until the drop, and the canvas can be deleted during it. The
    // guarded pointer tells, and no member may be touched before it is checked.
    const QPointer<SpreadCanvas> self(this);
    drag->exec(Qt::MoveAction);
    if (!self)
        return;
    swapDragging_ = false;
    refreshButtons();
    refreshToolbar();
}

// ---- Frame buttons ----------------------------------------------------------------------------------

void SpreadCanvas::refreshButtons()
{
    // Also keeps placingPhotos below from using services_ before enableEditing has set it.
    if (!addFrame_)
        return;
    const bool spread = spread_ && !spread_->isCover() && settings_;
    const bool placing = placingPhotos();
    const ThemeName theme = services_->session.theme();
    addFrame_->setVisible(spread);
    addFrame_->setIcon(icons::icon(QStringLiteral("plus"), theme::color(theme, PaletteRole::TextPrimary), 16));
    // While a photo is being placed, clicks pass through the button to the canvas. The remove
    // buttons get the same treatment, so a click on one reaches the empty frame beneath it.
    addFrame_->setAttribute(Qt::WA_TransparentForMouseEvents, placing);
    int used = 0;
    if (spread) {
        for (const FrameKey key : EditorSelection::allFrames(*spread_)) {
            if (findFrame(*spread_, key)->image)
                continue;
            // Buttons are reused in frame order and made only when they run out. With five made
            // earlier and three empty frames now, the first three are set up again and the last
            // two are hidden below.
            if (used == removeButtons_.size()) {
                auto* button = new QToolButton(this);
                button->setObjectName(QStringLiteral("spreadRemoveEmptyFrame"));
                button->setAccessibleName(kRemoveFrameTitle);
                button->setToolTip(kRemoveFrameTitle);
                button->setFixedSize(kRemoveButtonSize, kRemoveButtonSize);
                button->setFocusPolicy(Qt::TabFocus);
                // The frame is read from the properties at the time of the click, not captured,
                // because a reused button may by then belong to another frame.
                connect(button, &QToolButton::clicked, this, [this, button] {
                    const FrameKey target{pageSideProperty(*button), button->property("frameIndex").toInt()};
                    // Cleared before the removal, as with the Delete key, because the remaining
                    // frames can change their index.
                    setSelection({});
                    services_->session.frameEdits().removeFrames({target});
                });
                removeButtons_.append(button);
            }
            QToolButton* button = removeButtons_[used++];
            button->setProperty("rightPage", key.side == PageSide::Right);
            button->setProperty("frameIndex", key.index);
            button->setIcon(icons::icon(QStringLiteral("x"), theme::color(theme, PaletteRole::TextSecondary), 14));
            button->setAttribute(Qt::WA_TransparentForMouseEvents, placing);
            button->show();
        }
    }
    for (int i = used; i < removeButtons_.size(); ++i)
        removeButtons_[i]->hide();
    placeButtons();
}

void SpreadCanvas::placeButtons()
{
    if (!addFrame_ || !spread_ || spread_->isCover())
        return;
    const QRectF spread = spreadRectF();
    addFrame_->adjustSize();
    // Centred under the spread. With the centre at 500 and a button 81 wide, 459.5 is rounded to
    // 460.
    addFrame_->move(int(std::lround(spread.center().x() - addFrame_->width() / 2.0)),
                    int(std::lround(spread.bottom())) + kAddFrameGap);
    // The shown spread, not spread_, so that during a gesture the buttons stay with the frames of
    // the preview.
    const Spread& shown = *shownSpread();
    for (QToolButton* button : removeButtons_) {
        if (button->isHidden())
            continue;
        const FrameKey key{pageSideProperty(*button), button->property("frameIndex").toInt()};
        const QRectF frame = frameRectIn(shown, key);
        // Measured from the frame's top-right corner: with the right edge at 400 the button starts
        // at 400 - 24 - 6 = 370.
        button->move(int(std::lround(frame.right())) - kRemoveButtonSize - kRemoveButtonInset,
                     int(std::lround(frame.top())) + kRemoveButtonInset);
        // Too small a frame keeps its plus sign clear of the button.
        button->setVisible(frame.width() >= 3 * kRemoveButtonSize && frame.height() >= 2 * kRemoveButtonSize);
    }
}

void SpreadCanvas::addEmptyFrame()
{
    const int index = services_->session.frameEdits().addEmptyFrame();
    // A negative index means no frame was added, and the selection stays. Otherwise the new frame
    // is selected as one of the left page.
    if (index >= 0)
        setSelection({FrameKey{PageSide::Left, index}});
}

// ---- Menu ---------------------------------------------------------------------------------------------

void SpreadCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    // No menu during a gesture or while placing, when its frame could be changing or the click
    // belongs to the photo being placed.
    if (!isEditing() || gestures_.isActive() || placingPhotos()) {
        QWidget::contextMenuEvent(event);
        return;
    }
    const std::optional<FrameKey> key = frameUnder(event->pos());
    const Slot* frame = key ? findFrame(*spread_, *key) : nullptr;
    // Empty frames and the bare page have no menu, as the menu is made for a photo.
    if (!frame || !frame->image)
        return;
    auto* menu = new FrameContextMenu(*services_, *key, frame->image, this);
    QWidget* top = window();
    // The menu is given the top-level window's rectangle in global coordinates, to match the
    // global position of the click.
    menu->openAt(event->globalPos(), QRect(top->mapToGlobal(QPoint(0, 0)), top->size()));
    event->accept();
}

// ---- Drops ----------------------------------------------------------------------------------------------

void SpreadCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    // Covers are turned away here, along with data that the drop handler does not take.
    if (!isEditing() || !spread_ || spread_->isCover() || !drops_->accepts(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(CanvasDrops::effect(*event->mimeData()));
    event->accept();
}

void SpreadCanvas::dragMoveEvent(QDragMoveEvent* event)
{
    const QPointF pos = event->position();
    const std::optional<FrameKey> frame = frameUnder(pos);
    // Repaints only when the target frame changes: the one left loses its highlight and the one
    // entered gains it. dropFrame_ is set first, since painting reads it.
    if (frame != dropFrame_) {
        const std::optional<FrameKey> before = dropFrame_;
        dropFrame_ = frame;
        for (const auto& key : {before, frame})
            if (key)
                update(frameRectIn(*spread_, *key).toAlignedRect().adjusted(-4, -4, 4, 4));
    }
    // The space between frames is a valid target as long as it lies on a page; beyond the pages
    // the drop is refused.
    if (!pageUnder(pos) && !frame) {
        event->ignore();
        return;
    }
    event->setDropAction(CanvasDrops::effect(*event->mimeData()));
    event->accept();
}

void SpreadCanvas::dragLeaveEvent(QDragLeaveEvent* event)
{
    // The area is marked for repainting while dropFrame_ still names it; after the reset the
    // highlight's place would be lost.
    if (dropFrame_ && spread_)
        update(frameRectIn(*spread_, *dropFrame_).toAlignedRect().adjusted(-4, -4, 4, 4));
    dropFrame_.reset();
    QWidget::dragLeaveEvent(event);
}

void SpreadCanvas::dropEvent(QDropEvent* event)
{
    if (dropFrame_ && spread_)
        update(frameRectIn(*spread_, *dropFrame_).toAlignedRect().adjusted(-4, -4, 4, 4));
    dropFrame_.reset();
    const QPointF pos = event->position();
    const std::optional<FrameKey> frame = frameUnder(pos);
    // A frame decides the page by its own key; the pointer's side of the middle line counts only
    // where no frame was hit.
    const std::optional<PageSide> page = frame ? std::optional(frame->side) : pageUnder(pos);
    if (!page) {
        event->ignore();
        return;
    }
    const Qt::DropAction action = CanvasDrops::effect(*event->mimeData());
    // A drop between frames carries the page but no frame index, which lets the handler tell it
    // from a drop onto a frame.
    DropTarget target{*page, frame ? std::optional(frame->index) : std::nullopt};
    if (drops_->drop(*event->mimeData(), target)) {
        event->setDropAction(action);
        event->accept();
    } else {
        event->ignore();
    }
}

// ---- Pictures ---------------------------------------------------------------------------------------------

void SpreadCanvas::askDisplayCopies()
{
    if (!spread_ || spread_->isCover())
        return;
    // Display copies of the shown spread come before those of the others; each picture is
    // decoded ahead, also for frames scrolled out of view.
    DisplayLoader* loader = services_->photos ? &services_->photos->displayLoader() : nullptr;
    for (const PageSide side : kPageSides)
        for (const SlotRef& frame : spread_->page(side))
            if (frame->image) {
                if (loader)
                    loader->requestDisplay(frame->image, {}, true);
                images_.best(frame->image, PhotoImages::Quality::Display);
            }
}

void SpreadCanvas::checkAspect(const QString& photoId)
{
    // Each photo is corrected at most once. It is marked as checked only further down, so a photo
    // whose display copy is not decoded yet, or that is not on this spread, is tried again on a
    // later call.
    if (aspectsChecked_.contains(photoId) || !spread_ || spread_->isCover())
        return;
    const std::string id = photoId.toStdString();
    // Thumbnails are too small to measure an aspect by; only the display copy counts.
    const QImage display = images_.decoded(id, PhotoImages::Quality::Display);
    if (display.isNull())
        return;
    bool shown = false;
    for (const PageSide side : kPageSides)
        for (const SlotRef& frame : spread_->page(side))
            shown = shown || (frame->image && frame->image->id == id);
    // A decoded picture may belong to another spread; the correction waits until its photo is in a
    // frame here.
    if (!shown)
        return;
    // Marked before the session is called, so that a change coming back from the correction does
    // not start the same check again.
    aspectsChecked_.insert(photoId);
    services_->session.correctPhotoAspect(photoId, display.width(), display.height());
}

// ---- Drawing ------------------------------------------------------------------------------------------------

void SpreadCanvas::paintEditor(QPainter& painter)
{
    // Must be called with a spread to show, as the pointer is not tested. Decorations follow the
    // shown spread, so during a gesture they sit on the preview's frames.
    const Spread& shown = *shownSpread();
    const editoroverlay::Colours colours{theme::color(theme_, PaletteRole::Accent), theme::color(theme_, PaletteRole::BgPrimary),
                                         [this] {
                                             QColor fill = theme::color(theme_, PaletteRole::Accent);
                                             fill.setAlphaF(0.14);
                                             return fill;
                                         }()};
    painter.setRenderHint(QPainter::Antialiasing);
    // Uses spread_ and not the preview, since drop targets are found there by frameUnder.
    if (dropFrame_)
        editoroverlay::paintDropHighlight(painter, frameRectIn(*spread_, *dropFrame_), colours);
    if (gestures_.kind() == GestureKind::Pan && !gestures_.frames().empty())
        editoroverlay::paintOutline(painter, frameRectIn(shown, gestures_.frames().front()), colours.accent, kPanOutlineWidth);
    // Later painting covers earlier: outlines first, then handles or the group box, then guides,
    // with the selection box on top.
    for (const FrameKey key : selection_.keys())
        editoroverlay::paintOutline(painter, frameRectIn(shown, key), colours.accent);
    if (const auto single = selection_.single())
        editoroverlay::paintHandles(painter, frameRectIn(shown, *single), colours);
    else if (selection_.size() >= 2)
        editoroverlay::paintGroupBox(painter, selectionBoxRect(shown), colours);
    editoroverlay::paintGuides(painter, gestures_.guides(), spreadRectF(), colours.accent);
    if (gestures_.kind() == GestureKind::Box)
        editoroverlay::paintSelectionBox(painter, gestures_.box(), colours);
}

void SpreadCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The child widgets are placed by hand from the spread's rectangle, so a new size requires
    // placing them again.
    if (isEditing()) {
        placeButtons();
        placeToolbar();
        placeCoverEditor();
    }
}

} // namespace quillory
