#pragma once
// How a photo sits in its frame: it always covers the frame ("cover" fit), may be moved by a
// crop offset within limits that never uncover a corner, zoomed, rotated and mirrored. The
// spread editor and the renderer draw frames with the same transform.

#include "document/Album.h"
#include "document/AlbumSize.h"

namespace quillory {

struct ImageSize {
    double w = 0;
    double h = 0;
};

// Image size that covers a frame at zoom 1: the photo's shorter side (relative to the frame)
// spans the frame exactly. The image is centred on the frame.
ImageSize coverFit(double frameWidth, double frameHeight, double aspect);

// Factor that keeps a photo rotated by `degrees` over the whole frame; 1 when unrotated or
// when a frame side is not positive.
double rotationCoverFactor(double degrees, double frameWidth, double frameHeight);

// Limits a crop offset so that the zoomed photo still covers the frame. No crop gives {0, 0};
// a frame or aspect that is not positive leaves the crop as it is. Rotation is not considered.
Point clampFrameCrop(const std::optional<Point>& crop, double frameWidth, double frameHeight, double aspect, double scale);

// The photo aspect a frame uses: its photo's aspectRatio, or 1 when absent or not positive.
double framePhotoAspect(const Slot& frame);

// A frame's width and height in layout units.
ImageSize frameSizeInUnits(const Slot& frame, PageInches page);

// A 2D affine map x' = a·x + c·y + e, y' = b·x + d·y + f (the usual painter convention).
struct Affine2D {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Point map(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
};

// How to draw a frame's photo, in coordinates centred on the frame: draw an image of
// `imageSize` centred on the origin, then scale it by (scaleX, scaleY), rotate it by
// `rotationDegrees` (clockwise on screen, y down) and translate it by the crop. `matrix`
// composes the three steps for painters that take one transform.
struct FrameImageTransform {
    ImageSize imageSize;
    double translateX = 0;
    double translateY = 0;
    double rotationDegrees = 0;
    double scaleX = 1;
    double scaleY = 1;
    Affine2D matrix;
};

// `frameWidth` and `frameHeight` are the frame's size in output units, `unitScale` the output
// units per layout unit (1 on screen at zoom 1; spread pixels / 800 in export). `aspect` is
// the drawn picture's own width / height when known (export draws decoded originals by
// their own shape); without it the photo's stored aspect applies.
FrameImageTransform frameImageTransform(const Slot& frame, double frameWidth, double frameHeight, double unitScale,
                                        std::optional<double> aspect = std::nullopt);

} // namespace quillory
