#pragma once
// The pointer gestures of the spread editor, from press to release: moving frames, resizing
// one frame or a group by a handle, panning a photo inside its frame and the box selection.
// While a gesture runs only what is shown changes (the spread as previewed, the snap guides);
// the release answers what the album should become, for one session call.

#include "document/Album.h"
#include "document/AlbumSize.h"
#include "layout/EditorSpacing.h"
#include "layout/FrameMove.h"
#include "layout/FrameResize.h"

#include <QPointF>
#include <QRectF>

#include <optional>

namespace quillory {

// The spread as drawn: its rectangle in widget coordinates and the zoom it is drawn at.
struct SpreadView {
    QRectF rect;
    double zoom = 1;
    double pageWidth() const { return rect.width() / 2; }
    double pageHeight() const { return rect.height(); }
};

enum class GestureKind { None, Move, Resize, GroupResize, Pan, Box };

// Snap guides of the last pointer movement, in widget coordinates.
struct GuideLines {
    std::optional<double> x; // a vertical line at this x across the spread
    std::optional<double> y; // a horizontal line at this y across the spread
    friend bool operator==(const GuideLines&, const GuideLines&) = default;
};

class FrameGestures {
public:
    // Movement below this many pixels either way is a click, not a box selection.
    static constexpr double kBoxThreshold = 3;

    struct Setup {
        SpreadRef spread;
        EditorSpacing spacing;
        PageInches page;
        SpreadView view;
    };

    void beginMove(const Setup& setup, FrameKeys moving, FrameKey lead, QPointF press);
    void beginResize(const Setup& setup, FrameKey frame, ResizeHandle handle, QPointF press);
    void beginGroupResize(const Setup& setup, FrameKeys frames, ResizeHandle handle, QPointF press);
    void beginPan(const Setup& setup, FrameKey frame, QPointF press);
    void beginBox(const Setup& setup, QPointF press);
    void cancel();

    GestureKind kind() const { return kind_; }
    bool isActive() const { return kind_ != GestureKind::None; }
    // The spread the gesture started from.
    const SpreadRef& startSpread() const { return setup_.spread; }
    // The frames the gesture changes (moving, resized, panned).
    const FrameKeys& frames() const { return frames_; }

    // The pointer is at `pos`: answers whether what is shown changed.
    bool moveTo(QPointF pos);

    // The spread as shown now: the start spread with the changed frames replaced.
    const SpreadRef& preview() const { return preview_; }
    const GuideLines& guides() const { return guides_; }
    // The box selection's rectangle (press to pointer, kept inside the spread), and whether
    // the pointer ever went more than the threshold away from the press.
    QRectF box() const;
    bool boxMoved() const { return boxMoved_; }

    struct Outcome {
        GestureKind kind = GestureKind::None;
        // Move and resizes: both pages as settled, and the changed frames' places there.
        // None when the frames ended where they began.
        std::optional<SettledFrames> frames;
        // Pan: the frame and its new crop; none when the crop did not change.
        std::optional<std::pair<FrameKey, Point>> crop;
        bool boxMoved = false;
    };
    // The release: ends the gesture.
    Outcome finish();

private:
    void begin(GestureKind kind, const Setup& setup, FrameKeys frames, QPointF press);
    void showFrames(const std::vector<std::pair<FrameKey, Slot>>& frames);
    bool updateMove(QPointF delta);
    bool updateResize(QPointF delta);
    bool updateGroupResize(QPointF delta);
    bool updatePan(QPointF delta);
    bool updateBox(QPointF pos);
    // A guide in the page percent of a frame's page, as a widget x or y.
    double pageX(PageSide side, double percent) const;
    double pageY(double percent) const;

    GestureKind kind_ = GestureKind::None;
    Setup setup_;
    FrameKeys frames_;
    FrameKey lead_;
    ResizeHandle handle_ = ResizeHandle::SE;
    QPointF press_;
    QPointF pointer_;
    bool boxMoved_ = false;
    SpreadRef preview_;
    GuideLines guides_;
    MoveOffset offset_;
    Spread resized_; // the resizes' last result
    Point crop_;
};

// The spread with the frames at the given places replaced.
Spread withFrames(const Spread& spread, const std::vector<std::pair<FrameKey, Slot>>& frames);

} // namespace quillory
