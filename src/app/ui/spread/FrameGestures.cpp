/*
 * Turns a press, a run of pointer positions and a release into a changed spread while leaving the
 * starting one untouched. A begin call stores the setup and resets the shared state. After that
 * moveTo measures from the press, not from the previous position, and works the result out from
 * the start spread again, so rounding and snapping do not add up. finish compares the last result
 * with the start, reports frames or a crop only where they differ, and clears the gesture.
 */
#include "ui/spread/FrameGestures.h"

#include "layout/FramePhotoOperations.h"
#include "ui/spread/EditorSelection.h"

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

bool sameRect(const Slot& a, const Slot& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

} // namespace

Spread withFrames(const Spread& spread, const std::vector<std::pair<FrameKey, Slot>>& frames)
{
    // The copy shares its frame records with the original, and only the listed places get new
    // ones. The canvas compares record pointers to decide what to repaint, so untouched frames
    // must keep theirs. Places out of range are skipped.
    Spread changed = spread;
    for (const auto& [key, frame] : frames) {
        SlotList& page = changed.page(key.side);
        if (key.index >= 0 && key.index < int(page.size()))
            page[std::size_t(key.index)] = std::make_shared<const Slot>(frame);
    }
    return changed;
}

void FrameGestures::begin(GestureKind kind, const Setup& setup, FrameKeys frames, QPointF press)
{
    kind_ = kind;
    setup_ = setup;
    frames_ = std::move(frames);
    // With the pointer at the press and the preview being the start spread itself, nothing counts
    // as changed until the pointer really moves. The setup's spread must not be null, since it is
    // copied below.
    press_ = pointer_ = press;
    boxMoved_ = false;
    preview_ = setup.spread;
    guides_ = {};
    offset_ = {};
    resized_ = *setup.spread;
    crop_ = {};
}

void FrameGestures::beginMove(const Setup& setup, FrameKeys moving, FrameKey lead, QPointF press)
{
    begin(GestureKind::Move, setup, std::move(moving), press);
    lead_ = lead;
}

void FrameGestures::beginResize(const Setup& setup, FrameKey frame, ResizeHandle handle, QPointF press)
{
    begin(GestureKind::Resize, setup, {frame}, press);
    lead_ = frame;
    handle_ = handle;
}

void FrameGestures::beginGroupResize(const Setup& setup, FrameKeys frames, ResizeHandle handle, QPointF press)
{
    begin(GestureKind::GroupResize, setup, std::move(frames), press);
    handle_ = handle;
}

void FrameGestures::beginPan(const Setup& setup, FrameKey frame, QPointF press)
{
    begin(GestureKind::Pan, setup, {frame}, press);
    lead_ = frame;
    if (const Slot* slot = findFrame(*setup.spread, frame))
        crop_ = slot->crop;
}

void FrameGestures::beginBox(const Setup& setup, QPointF press)
{
    begin(GestureKind::Box, setup, {}, press);
}

void FrameGestures::cancel()
{
    // The null preview makes the canvas fall back to its own spread. The setup stays, so
    // startSpread() still answers after the gesture has ended.
    kind_ = GestureKind::None;
    preview_ = nullptr;
    guides_ = {};
    frames_.clear();
}

double FrameGestures::pageX(PageSide side, double percent) const
{
    const SpreadView& view = setup_.view;
    // Percentages are of one page, and the right page begins half way across. With the spread at x
    // 100 and 800 wide, 25 percent on the right page is 100 + 400 + 100 = 600.
    return view.rect.left() + (side == PageSide::Right ? view.pageWidth() : 0) + percent / 100 * view.pageWidth();
}

double FrameGestures::pageY(double percent) const
{
    return setup_.view.rect.top() + percent / 100 * setup_.view.pageHeight();
}

void FrameGestures::showFrames(const std::vector<std::pair<FrameKey, Slot>>& frames)
{
    preview_ = std::make_shared<const Spread>(withFrames(*setup_.spread, frames));
}

bool FrameGestures::moveTo(QPointF pos)
{
    // Repeated events at the same position are dropped before any layout work.
    if (!isActive() || pos == pointer_)
        return false;
    pointer_ = pos;
    const QPointF delta = pos - press_;
    switch (kind_) {
    case GestureKind::Move:
        return updateMove(delta);
    case GestureKind::Resize:
        return updateResize(delta);
    case GestureKind::GroupResize:
        return updateGroupResize(delta);
    case GestureKind::Pan:
        return updatePan(delta);
    case GestureKind::Box:
        return updateBox(pos);
    case GestureKind::None:
        break;
    }
    return false;
}

bool FrameGestures::updateMove(QPointF delta)
{
    const SpreadView& view = setup_.view;
    // The pointer's way is passed as a percentage of one page: 40 pixels on a page 400 wide are
    // 10. The offset that comes back may differ from it, and that offset is what gets applied.
    const MoveOffset offset = frameMoveOffset(*setup_.spread, frames_, lead_, delta.x() / view.pageWidth() * 100,
                                              delta.y() / view.pageHeight() * 100, setup_.spacing);
    GuideLines guides;
    if (offset.guideX)
        guides.x = pageX(lead_.side, *offset.guideX);
    if (offset.guideY)
        guides.y = pageY(*offset.guideY);
    // The offset can stay the same while the pointer moves, and a guide can change alone. In that
    // case the preview is kept, so the frames are not rebuilt for a guide.
    const bool sameOffset = offset.dx == offset_.dx && offset.dy == offset_.dy;
    const bool changed = !sameOffset || guides != guides_;
    offset_ = offset;
    guides_ = guides;
    if (sameOffset)
        return changed;
    std::vector<std::pair<FrameKey, Slot>> moved;
    for (const FrameKey key : frames_)
        if (const Slot* frame = findFrame(*setup_.spread, key))
            moved.emplace_back(key, movedFrame(*frame, offset.dx, offset.dy));
    showFrames(moved);
    return true;
}

bool FrameGestures::updateResize(QPointF delta)
{
    const SpreadView& view = setup_.view;
    const FrameResizeResult result = resizeFrame(*setup_.spread, lead_, handle_, delta.x() / view.pageWidth() * 100,
                                                 delta.y() / view.pageHeight() * 100, setup_.spacing, setup_.page);
    GuideLines guides;
    if (result.guideX)
        guides.x = pageX(lead_.side, *result.guideX);
    if (result.guideY)
        guides.y = pageY(*result.guideY);
    // Compared with the preview, not the start spread, because the question is whether this
    // movement changes what the last one left on screen.
    const Slot* shown = findFrame(*preview_, lead_);
    const bool sameFrame = shown && sameRect(*shown, result.frame) && shown->crop == result.frame.crop;
    const bool changed = !sameFrame || guides != guides_;
    guides_ = guides;
    if (!sameFrame) {
        resized_ = withFrames(*setup_.spread, {{lead_, result.frame}});
        preview_ = std::make_shared<const Spread>(resized_);
    }
    return changed;
}

bool FrameGestures::updateGroupResize(QPointF delta)
{
    const SpreadView& view = setup_.view;
    // A group can span both pages, so its movement and guides are percentages of the whole spread:
    // 40 pixels on a spread 800 wide are 5 here, where a single frame's resize would get 10.
    GroupResizeResult result = resizeGroup(*setup_.spread, frames_, handle_, delta.x() / view.rect.width() * 100,
                                           delta.y() / view.rect.height() * 100, setup_.spacing, setup_.page);
    GuideLines guides;
    if (result.guideX)
        guides.x = view.rect.left() + *result.guideX / 100 * view.rect.width();
    if (result.guideY)
        guides.y = view.rect.top() + *result.guideY / 100 * view.rect.height();
    guides_ = guides;
    resized_ = std::move(result.spread);
    // Frames the map left as they were keep their records, so only the others repaint.
    for (const FrameKey key : frames_) {
        const Slot* was = findFrame(*setup_.spread, key);
        const Slot* now = findFrame(resized_, key);
        if (was && now && sameRect(*was, *now) && was->crop == now->crop)
            resized_.page(key.side)[std::size_t(key.index)] = setup_.spread->page(key.side)[std::size_t(key.index)];
    }
    preview_ = std::make_shared<const Spread>(resized_);
    return true;
}

bool FrameGestures::updatePan(QPointF delta)
{
    const Slot* frame = findFrame(*setup_.spread, lead_);
    if (!frame)
        return false;
    // Pans from the start frame's crop by the whole distance since the press, so the result does
    // not depend on how many events came in between.
    const Slot panned = panFramePhoto(*frame, frame->crop, delta.x(), delta.y(), setup_.view.zoom, setup_.page);
    if (panned.crop == crop_)
        return false;
    crop_ = panned.crop;
    showFrames({{lead_, panned}});
    return true;
}

bool FrameGestures::updateBox(QPointF pos)
{
    const QPointF delta = pos - press_;
    // The flag stays set once raised, so a drag that returns to the press is still a box
    // selection. A distance of exactly 3 pixels is a click, 4 is not.
    if (std::abs(delta.x()) > kBoxThreshold || std::abs(delta.y()) > kBoxThreshold)
        boxMoved_ = true;
    return true;
}

QRectF FrameGestures::box() const
{
    if (kind_ != GestureKind::Box)
        return {};
    const QRectF spread = setup_.view.rect;
    const auto inside = [&](QPointF p) {
        return QPointF(std::clamp(p.x(), spread.left(), spread.right()), std::clamp(p.y(), spread.top(), spread.bottom()));
    };
    // Both corners are clamped to the spread, and normalizing allows drags to the left or upwards.
    // With the spread from x 100 to 900, a press at 300 and a pointer at 950 give a box from 300
    // to 900.
    return QRectF(inside(press_), inside(pointer_)).normalized();
}

FrameGestures::Outcome FrameGestures::finish()
{
    Outcome outcome;
    outcome.kind = kind_;
    outcome.boxMoved = boxMoved_;
    const Spread& start = *setup_.spread;
    switch (kind_) {
    case GestureKind::Move:
        if (offset_.dx != 0 || offset_.dy != 0)
            outcome.frames = spreadWithFramesMoved(start, frames_, offset_.dx, offset_.dy);
        break;
    case GestureKind::Resize:
    case GestureKind::GroupResize: {
        // The resized spread began as a copy of the start, so a release without movement finds no
        // difference here and reports no frames.
        const bool changed = std::any_of(frames_.begin(), frames_.end(), [&](FrameKey key) {
            const Slot* was = findFrame(start, key);
            const Slot* now = findFrame(resized_, key);
            return was && now && !sameRect(*was, *now);
        });
        if (changed)
            outcome.frames = settleFramePages(resized_, frames_, kind_ == GestureKind::Resize);
        break;
    }
    case GestureKind::Pan:
        // The start crop was stored when the pan began, so a photo dragged back to where it was
        // yields no crop either.
        if (const Slot* frame = findFrame(start, lead_); frame && !(frame->crop == crop_))
            outcome.crop = std::pair(lead_, crop_);
        break;
    case GestureKind::Box:
    case GestureKind::None:
        break;
    }
    // Comes last, because cancel() empties the kind and the frame list that the outcome is built
    // from.
    cancel();
    return outcome;
}

} // namespace quillory
