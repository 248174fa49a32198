#pragma once
// Shows an editor as its pages will print: the widget is painted into a picture kept from
// paint to paint, each repainted rectangle is converted through the output profile's proof
// (sRGB → the print's space → sRGB, with out-of-gamut colours marked when asked) and then
// put on the screen. Off, the widget paints straight onto the screen as always.

#include "imaging/OutputProfile.h"

#include <QImage>
#include <QRect>

#include <functional>
#include <memory>

class QPainter;
class QWidget;

namespace quillory {

class SoftProof {
public:
    // None turns the proof off.
    void setTransform(std::shared_ptr<const imaging::PixelTransform> transform);
    bool isOn() const { return transform_ != nullptr; }

    // Paints `rect` of `widget` with `draw`, which must cover the whole rectangle.
    void paint(QWidget& widget, const QRect& rect, const std::function<void(QPainter&)>& draw);

private:
    std::shared_ptr<const imaging::PixelTransform> transform_;
    QImage picture_;
};

} // namespace quillory
