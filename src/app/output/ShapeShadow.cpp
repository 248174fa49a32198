/*
 * Casts a shadow by filling the shape into a coverage mask in device pixels, blurring that mask,
 * and multiplying it by the colour into a layer drawn beneath whatever follows. The blur is three
 * box passes, each over the rows and then the columns, with a running sum that keeps the cost per
 * pixel independent of the radius. The mask covers only the part of the shadow that can reach the
 * canvas.
 */
#include "output/ShapeShadow.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quillory {

namespace {

// One pass of a box blur along a line of `count` values `stride` apart, averaging the
// values from `before` positions before to `after` positions after each one; values past
// the ends count as 0 (transparent).
void boxLine(std::uint8_t* line, int count, int stride, int before, int after, std::vector<std::uint8_t>& scratch)
{
    // Outputs are written over the inputs, yet the window must still subtract old values as they
    // leave it, so the line is copied first.
    scratch.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
        scratch[std::size_t(i)] = line[i * stride];
    const int width = before + after + 1;
    int sum = 0;
    // The window of output 0 covers inputs -before … after.
    for (int i = 0; i <= after && i < count; ++i)
        sum += scratch[std::size_t(i)];
    for (int i = 0; i < count; ++i) {
        // Half the width is added to round to nearest: a sum of 5 over a width of 3 gives (5 + 1)
        // / 3 = 2.
        line[i * stride] = std::uint8_t((sum + width / 2) / width);
        const int entering = i + after + 1;
        const int leaving = i - before;
        if (entering < count)
            sum += scratch[std::size_t(entering)];
        if (leaving >= 0)
            sum -= scratch[std::size_t(leaving)];
    }
}

void boxPass(QImage& alpha, int before, int after)
{
    std::vector<std::uint8_t> scratch;
    const int width = alpha.width();
    const int height = alpha.height();
    const int stride = int(alpha.bytesPerLine());
    std::uint8_t* bits = alpha.bits();
    for (int y = 0; y < height; ++y)
        boxLine(bits + std::ptrdiff_t(y) * stride, width, 1, before, after, scratch);
    for (int x = 0; x < width; ++x)
        boxLine(bits + x, height, stride, before, after, scratch);
}

} // namespace

void blurAlpha(QImage& alpha, double sigma)
{
    if (!(sigma > 0) || alpha.isNull())
        return;
    // A sigma of 2 gives floor(3.76 + 0.5) = 4, an even box; a sigma of 0.5 gives 1, a box that
    // would change nothing.
    const int d = int(std::floor(sigma * 3 * std::sqrt(2 * std::numbers::pi) / 4 + 0.5));
    if (d <= 1)
        return;
    if (d % 2 == 1) {
        const int half = (d - 1) / 2;
        for (int pass = 0; pass < 3; ++pass)
            boxPass(alpha, half, half);
        return;
    }
    // An even box has no centre pixel, so the first two passes lean opposite ways and cancel, and
    // the third is one wider. For d = 4 the windows reach 2 before and 1 after, then 1 and 2, then
    // 2 and 2.
    boxPass(alpha, d / 2, d / 2 - 1);
    boxPass(alpha, d / 2 - 1, d / 2);
    boxPass(alpha, d / 2, d / 2);
}

void drawShapeShadow(QPainter& painter, const QPainterPath& shape, const QColor& colour, double blur, QPointF offset)
{
    if (colour.alpha() == 0 || shape.isEmpty())
        return;
    const double sigma = std::max(0.0, blur) / 2;
    const QTransform toDevice = painter.worldTransform();
    // The offset is added after the transform, so it counts in device pixels and does not scale or
    // turn with the painter.
    const QPainterPath onDevice = toDevice.map(shape).translated(offset);
    const int margin = int(std::ceil(sigma * 3)) + 2;
    const QRect area = onDevice.boundingRect().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    const QRect canvas(QPoint(0, 0),
                       painter.device() ? QSize(painter.device()->width(), painter.device()->height()) : area.size());
    // The canvas is widened by the margin because parts of the shape just outside it still blur
    // into view.
    const QRect visible = area.intersected(canvas.adjusted(-margin, -margin, margin, margin));
    if (visible.isEmpty())
        return;

    QImage mask(visible.size(), QImage::Format_Alpha8);
    if (mask.isNull())
        return;
    mask.fill(0);
    {
        QPainter fill(&mask);
        fill.setRenderHint(QPainter::Antialiasing);
        fill.setPen(Qt::NoPen);
        fill.setBrush(Qt::black);
        fill.translate(-visible.topLeft());
        fill.drawPath(onDevice);
    }
    blurAlpha(mask, sigma);

    // The tinted layer, premultiplied: the colour times the blurred coverage.
    QImage layer(visible.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    const QRgb tint = colour.rgba();
    const int r = qRed(tint), g = qGreen(tint), b = qBlue(tint), a = qAlpha(tint);
    for (int y = 0; y < visible.height(); ++y) {
        const std::uint8_t* coverage = mask.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(layer.scanLine(y));
        for (int x = 0; x < visible.width(); ++x) {
            const int alpha = (coverage[x] * a + 127) / 255;
            // The format is premultiplied, so each channel is scaled by the pixel's alpha, not by
            // the coverage alone.
            out[x] = qRgba((r * alpha + 127) / 255, (g * alpha + 127) / 255, (b * alpha + 127) / 255, alpha);
        }
    }
    painter.save();
    // The layer is already in device pixels; the painter's transform would apply a second time.
    painter.resetTransform();
    painter.drawImage(visible.topLeft(), layer);
    painter.restore();
}

} // namespace quillory
