/*
 * Turns mouse, context-menu and drag-and-drop events on the sheet into cover edits. A left press
 * begins a gesture in gestures_, moves change that gesture's live values and repaint the
 * rectangles they touch, and the release writes the outcome to the session through CoverEdits. A
 * press on a region is also remembered in pressAt_, so that a release without a pan can be passed
 * to drops_ as a click. The logo's resize handle is a separate button, whose events arrive through
 * eventFilter and take the same begin, move and finish path.
 */
#include "ui/cover/CoverEditor.h"

#include "layout/CoverPhotoFit.h"
#include "session/CoverEdits.h"
#include "session/DesignerSession.h"
#include "ui/ScreenServices.h"
#include "ui/common/PhotoImages.h"
#include "ui/cover/CoverDrops.h"
#include "ui/cover/CoverSideMenu.h"

#include <QContextMenuEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

#include <cmath>

namespace quillory {

// ---- Gestures ---------------------------------------------------------------------------------

void CoverEditor::beginGesture(CoverGesture gesture, QPointF global, std::optional<CoverSide> side)
{
    // One gesture at a time: a second begin is dropped, so the running gesture keeps its start
    // values.
    if (!cover_ || gestures_.isActive())
        return;
    const CoverFields& c = cover_->cover;
    Point panStart;
    if (gesture == CoverGesture::Pan) {
        // The pan starts from the crop the photo is fitted with now.
        const CoverSide panned = side.value_or(gestures_.side());
        const CoverRect region = coverRegion(c, geometry_, panned);
        const bool back = panned == CoverSide::Back;
        // A pan needs a side that has a photo, because the reference is followed here without a
        // test; mousePressEvent asks sideShowsPhoto() first.
        const QImage source = services_.images.peek(sidePhoto(c, panned)->id, PhotoImages::Quality::Display);
        panStart = fitCoverPhoto(region.w, region.h, sideAspect(c, panned, source), back ? c.backScaleOr() : c.frontScaleOr(),
                                 back ? c.backCropOr() : c.frontCropOr(), (back ? c.backRotation : c.frontRotation).value_or(0.0))
                       .crop;
    }
    if (gestures_.begin(gesture, global, c, side, panStart))
        Q_EMIT gestureActiveChanged(true);
}

// Call this after the gesture has moved, with the guide positions from before. A changed guide
// needs two repaints, one to wipe the old line and one to draw the new.
void CoverEditor::updateGuides(std::optional<double> x, std::optional<double> y)
{
    const auto lineX = [this](const std::optional<double>& at) {
        // A strip three pixels wide around the one-pixel line that afterSpine() fills: at 50 % of
        // a width of 901 the line is at 450 and the strip covers 449 to 451. Without a guide the
        // rectangle is empty and update() does nothing.
        return at ? QRect(int(std::floor(*at / 100 * width())) - 1, 0, 3, height()) : QRect();
    };
    const auto lineY = [this](const std::optional<double>& at) {
        return at ? QRect(0, int(std::floor(*at / 100 * height())) - 1, width(), 3) : QRect();
    };
    if (gestures_.guideX() != x) {
        update(lineX(x));
        update(lineX(gestures_.guideX()));
    }
    if (gestures_.guideY() != y) {
        update(lineY(y));
        update(lineY(gestures_.guideY()));
    }
}

void CoverEditor::moveGesture(QPointF global)
{
    if (!gestures_.isActive() || !cover_)
        return;
    const CoverGesture gesture = gestures_.kind();
    // Both the rectangle and the guides must be read before gestures_.move(), which changes the
    // live values they follow.
    const QRectF before = gesture == CoverGesture::Title ? titleRect() : logoRect();
    const std::optional<double> guideX = gestures_.guideX();
    const std::optional<double> guideY = gestures_.guideY();
    gestures_.move(global, cover_->cover, CoverGestures::Sheet{geometry_, sheetSize(), pixelsPerInch()});
    switch (gesture) {
    case CoverGesture::Pan:
        update(repaintRect(regionRect(gestures_.side())));
        break;
    case CoverGesture::Logo:
    case CoverGesture::Title: {
        const QRectF after = gesture == CoverGesture::Logo ? logoRect() : titleRect();
        const QRectF layer = gesture == CoverGesture::Title ? QRectF(title_.image.rect()).translated(title_.origin) : QRectF();
        if (gesture == CoverGesture::Title && !layer.isEmpty()) {
            // The shadow reaches past the letters.
            const QPointF shift = after.topLeft() - title_.bounds.topLeft();
            const QPointF was = before.topLeft() - title_.bounds.topLeft();
            update(repaintRect(layer.translated(was)));
            update(repaintRect(layer.translated(shift)));
        } else {
            // The logo's shadow spreads a few pixels.
            update(repaintRect(before.adjusted(-12, -12, 12, 12)));
            update(repaintRect(after.adjusted(-12, -12, 12, 12)));
        }
        updateGuides(guideX, guideY);
        if (gesture == CoverGesture::Logo)
            placeControls();
        break;
    }
    case CoverGesture::Resize:
        update(repaintRect(before.adjusted(-12, -12, 12, 12)));
        update(repaintRect(logoRect().adjusted(-12, -12, 12, 12)));
        placeControls();
        break;
    case CoverGesture::None:
        break;
    }
}

// Ends the gesture and writes at most one field. An outcome whose value is empty leaves the
// session untouched, but the controls, the repaint and the signal still follow.
void CoverEditor::finishGesture()
{
    if (!gestures_.isActive())
        return;
    const CoverGestures::Outcome outcome = gestures_.finish();
    CoverEdits edits(services_.session);
    switch (outcome.gesture) {
    case CoverGesture::Pan:
        if (outcome.crop)
            edits.setCrop(outcome.side, *outcome.crop);
        break;
    case CoverGesture::Logo:
        if (outcome.position)
            edits.patch([p = *outcome.position](CoverFields& c) { c.logoPos = p; });
        break;
    case CoverGesture::Title:
        if (outcome.position)
            edits.patch([p = *outcome.position](CoverFields& c) { c.textPos = p; });
        break;
    case CoverGesture::Resize:
        if (outcome.scale)
            edits.patch([s = *outcome.scale](CoverFields& c) { c.logoScale = s; });
        break;
    case CoverGesture::None:
        break;
    }
    placeControls();
    // The whole sheet is repainted, since the title layer was only shifted during its drag and may
    // now be drawn afresh.
    update();
    Q_EMIT gestureActiveChanged(false);
}

// The title is tested before the logo and the logo before the regions, so where they overlap the
// press takes the title first.
void CoverEditor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !cover_) {
        event->ignore(); // the workspace drags the view with the middle button
        return;
    }
    const QPointF at = event->position();
    pressAt_.reset();
    if (titleRect().contains(at)) {
        beginGesture(CoverGesture::Title, event->globalPosition());
        return;
    }
    if (logoRect().contains(at)) {
        beginGesture(CoverGesture::Logo, event->globalPosition());
        return;
    }
    const std::optional<CoverSide> side = sideAt(at);
    if (!side)
        return;
    // Set for regions with and without a photo: an empty one can only be clicked, while on a photo
    // the release decides between click and pan.
    pressAt_ = at;
    if (sideShowsPhoto(*side))
        beginGesture(CoverGesture::Pan, event->globalPosition(), side);
}

void CoverEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::MiddleButton) {
        event->ignore(); // the workspace is dragging the view
        return;
    }
    if (gestures_.isActive()) {
        moveGesture(event->globalPosition());
        return;
    }
    const QPointF at = event->position();
    const QRectF logo = logoRect();
    // The zone reaches 20 pixels past the logo, so the buttons stay visible while the pointer
    // travels to them. The test for an empty logo is needed because even an empty rectangle would
    // grow to 40 by 40 pixels and catch the pointer.
    const bool overLogo =
        !logo.isEmpty() && logo.adjusted(-kLogoButtonSize, -kLogoButtonSize, kLogoButtonSize, kLogoButtonSize).contains(at);
    removeLogo_->setVisible(overLogo);
    resizeLogo_->setVisible(overLogo);
    if (overLogo) {
        placeControls();
        removeLogo_->raise();
        resizeLogo_->raise();
    }
    if (titleRect().contains(at)) {
        setCursor(Qt::SizeAllCursor);
        setToolTip(QStringLiteral("Drag to position the title"));
    } else if (logo.contains(at)) {
        setCursor(Qt::SizeAllCursor);
        setToolTip(QStringLiteral("Drag to position the logo"));
    } else {
        const std::optional<CoverSide> side = sideAt(at);
        setCursor(side && sideShowsPhoto(*side) ? Qt::OpenHandCursor : Qt::ArrowCursor);
        setToolTip(QString());
    }
}

void CoverEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Asked before finishGesture(), which ends the gesture this state belongs to.
    const bool panned = gestures_.kind() == CoverGesture::Pan && gestures_.panMoved();
    if (gestures_.isActive())
        finishGesture();
    const std::optional<QPointF> pressed = pressAt_;
    pressAt_.reset();
    if (!pressed || panned)
        return; // a pan that moved is not a click
    // The region under the release gets the click. Title and logo gestures never come this far, as
    // their press leaves pressAt_ empty.
    if (const std::optional<CoverSide> side = sideAt(event->position()))
        drops_->click(*side);
}

bool CoverEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != resizeLogo_)
        return SheetEditor::eventFilter(watched, event);
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return SheetEditor::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Global positions are used because the handle itself moves with the logo during the drag,
    // which would distort positions relative to it.
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
        beginGesture(CoverGesture::Resize, mouse->globalPosition());
    else if (type == QEvent::MouseMove && gestures_.kind() == CoverGesture::Resize)
        moveGesture(mouse->globalPosition());
    else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton && gestures_.kind() == CoverGesture::Resize)
        finishGesture();
    // The event stops here, so the button does not also treat it as a press of its own.
    return true;
}

void CoverEditor::contextMenuEvent(QContextMenuEvent* event)
{
    const std::optional<CoverSide> side = sideAt(event->pos());
    if (!side || !sideShowsPhoto(*side))
        return;
    auto* menu = new CoverSideMenu(services_, *side, sidePhoto(cover_->cover, *side), this);
    QWidget* top = window();
    menu->openAt(event->globalPos(), QRect(top->mapToGlobal(QPoint(0, 0)), top->size()));
    event->accept();
}

// ---- Drops ------------------------------------------------------------------------------------

void CoverEditor::dragEnterEvent(QDragEnterEvent* event)
{
    if (!cover_ || !drops_->accepts(*event->mimeData()))
        return;
    event->acceptProposedAction();
    // Handled as a move at once, so the region is highlighted on entry and the answer depends on
    // what lies under the pointer.
    dragMoveEvent(event);
}

void CoverEditor::dragMoveEvent(QDragMoveEvent* event)
{
    const std::optional<CoverSide> side = sideAt(event->position());
    // Drag moves arrive in quick succession; only a change of region is worth a repaint.
    if (side != hoverSide_) {
        hoverSide_ = side;
        update();
    }
    if (side)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CoverEditor::dragLeaveEvent(QDragLeaveEvent*)
{
    if (hoverSide_) {
        hoverSide_.reset();
        update();
    }
}

void CoverEditor::dropEvent(QDropEvent* event)
{
    const std::optional<CoverSide> side = sideAt(event->position());
    // No leave event follows a drop, so the highlight has to be cleared here, whether or not the
    // drop is taken.
    hoverSide_.reset();
    update();
    if (side && drops_->drop(*event->mimeData(), *side))
        event->acceptProposedAction();
}

} // namespace quillory
