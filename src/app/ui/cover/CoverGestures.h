#pragma once
// The pointer gestures of the cover editor, from press to release: panning a side's photo,
// dragging the logo or the title (snapping to the pages' centres and to each other) and
// resizing the logo by its handle. While a gesture runs only what is shown changes (the live
// crop, position or scale, the snap guides); the release answers what the cover should become,
// for one session call.

#include "cover/CoverGeometry.h"
#include "document/Album.h"
#include "ui/cover/CoverSnap.h"

#include <QPointF>
#include <QSize>

#include <optional>

namespace quillory {

enum class CoverGesture { None, Pan, Logo, Title, Resize };

class CoverGestures {
public:
    static constexpr double kMaxLogoScale = 6;
    static constexpr double kMinLogoScale = 0.2;
    static constexpr int kClickSlop = 3; // a pan that moved further swallows the next click
    // The logo's box: its longer side is this share of the back page's width, times its scale.
    static constexpr double kLogoBoxShare = 0.32;

    // What the sheet looks like to a gesture: its geometry, size in pixels and pixels per inch.
    struct Sheet {
        CoverGeometry geometry;
        QSize size;
        double pixelsPerInch = 0;
    };

    // What a finished gesture changes; nothing when the pointer never moved.
    struct Outcome {
        CoverGesture gesture = CoverGesture::None;
        CoverSide side = CoverSide::Back;
        std::optional<Point> crop;     // a pan
        std::optional<Point> position; // the logo or the title
        std::optional<double> scale;   // the logo's, rounded to hundredths
    };

    // Starts `gesture` at the global pointer position `global` over the stored `cover`. A pan
    // names its side and starts from the crop its photo is fitted with now.
    bool begin(CoverGesture gesture, QPointF global, const CoverFields& cover, std::optional<CoverSide> side = std::nullopt,
               Point panStart = {});
    // The pointer moved to `global`; the live values follow it.
    void move(QPointF global, const CoverFields& cover, const Sheet& sheet);
    // Ends the gesture: what to store.
    Outcome finish();
    // No gesture, and nothing of one shown.
    void clear();

    CoverGesture kind() const { return kind_; }
    bool isActive() const { return kind_ != CoverGesture::None; }
    CoverSide side() const { return side_; }
    // A pan moved past the click slop.
    bool panMoved() const { return panMoved_; }
    std::optional<double> guideX() const { return guides_.guideX; }
    std::optional<double> guideY() const { return guides_.guideY; }
    // The cover as shown: the stored fields with the live values.
    void applyTo(CoverFields& fields) const;

private:
    CoverGesture kind_ = CoverGesture::None;
    CoverSide side_ = CoverSide::Back;
    QPointF start_; // global pointer position
    Point startCrop_;
    Point startPos_;
    double startScale_ = 1;
    std::optional<Point> liveCrop_;
    std::optional<Point> livePos_;
    std::optional<double> liveScale_;
    CoverSnap guides_;
    bool panMoved_ = false;
};

} // namespace quillory
