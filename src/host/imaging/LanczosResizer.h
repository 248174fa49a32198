#pragma once
// Separable Lanczos-3 resampling of 8-bit images, written for speed: the filter weights are
// computed once per axis, and both axes run through one kernel that blends whole rows
// (the horizontal axis by way of cache-blocked transposes), so the inner loop is a
// straight multiply-add over contiguous bytes that the compiler vectorises.

#include <QImage>
#include <QSize>

namespace quillory::imaging {

// The size of `size` shrunk so its longest side is at most `maxSide`: unchanged when it
// already fits (never enlarged); otherwise each side becomes max(1, round(side × f)) with
// f = maxSide / longest side in double precision.
QSize fitWithin(QSize size, quint32 maxSide);

// Resamples to exactly width × height. Takes Format_Grayscale8, Format_RGB888,
// Format_RGBA8888 (straight alpha, filtered premultiplied so transparent pixels do not
// bleed their colour) and Format_RGBA8888_Premultiplied; other formats are converted to
// RGBA8888 first. Answers a null image when memory runs out.
QImage resizeLanczos3(const QImage& image, int width, int height);

// resizeLanczos3 to fitWithin(image.size(), maxSide), or the image itself when it fits.
QImage resizeToFit(const QImage& image, quint32 maxSide);

} // namespace quillory::imaging
