/*
 * Paints either straight to the widget or through a kept picture whose pixels are already
 * converted. A repaint draws fresh colours over its rectangle, converts those rows in place and
 * copies them to the screen. What draw leaves uncovered would be converted a second time.
 */
#include "ui/common/SoftProof.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

namespace quillory {

void SoftProof::setTransform(std::shared_ptr<const imaging::PixelTransform> transform)
{
    transform_ = std::move(transform);
    // Turning the proof off frees the picture. No repaint is asked for here; that is left to the
    // caller.
    if (!transform_)
        picture_ = QImage();
}

void SoftProof::paint(QWidget& widget, const QRect& rect, const std::function<void(QPainter&)>& draw)
{
    if (!transform_) {
        QPainter painter(&widget);
        draw(painter);
        return;
    }
    const double ratio = widget.devicePixelRatioF();
    const QSize device(int(std::ceil(widget.width() * ratio)), int(std::ceil(widget.height() * ratio)));
    if (picture_.size() != device) {
        picture_ = QImage(device, QImage::Format_RGB32);
        picture_.setDevicePixelRatio(ratio);
    }
    // Null for a widget without area or when the memory cannot be had.
    if (picture_.isNull()) {
        QPainter painter(&widget);
        draw(painter);
        return;
    }
    {
        QPainter painter(&picture_);
        painter.setClipRect(rect);
        draw(painter);
    }
    // Only the rows and columns just painted: the rest of the picture is converted already.
    const QRect pixels =
        QRect(QPoint(int(std::floor(rect.left() * ratio)), int(std::floor(rect.top() * ratio))),
              QPoint(int(std::ceil((rect.right() + 1) * ratio)) - 1, int(std::ceil((rect.bottom() + 1) * ratio)) - 1))
            .intersected(picture_.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        // RGB32 holds four bytes a pixel, hence the offset.
        std::uint8_t* row = picture_.scanLine(y) + std::size_t(pixels.left()) * 4;
        transform_->convert(row, row, pixels.width());
    }
    QPainter screen(&widget);
    screen.drawImage(QRectF(rect), picture_, QRectF(pixels));
}

} // namespace quillory
