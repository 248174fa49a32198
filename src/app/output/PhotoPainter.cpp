#include "output/PhotoPainter.h"

#include "imaging/LanczosResizer.h"

#include <QBrush>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

// Scripts round halves up; all the values rounded here are positive or near zero.
int roundHalfUp(double value)
{
    return int(std::floor(value + 0.5));
}

// The fastest format to paint from.
QImage paintable(QImage picture)
{
    const QImage::Format wanted = picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (picture.format() == wanted)
        return picture;
    return picture.convertToFormat(wanted);
}

// The picture with a one-pixel border repeating its edge pixels, so that resampling at its
// edges never blends in the opposite edge (texture brushes repeat).
QImage withEdgeBorder(const QImage& picture)
{
    QImage out(picture.width() + 2, picture.height() + 2, picture.format());
    if (out.isNull())
        return out;
    {
        QPainter copy(&out);
        copy.setCompositionMode(QPainter::CompositionMode_Source);
        copy.drawImage(1, 1, picture);
        const int w = picture.width(), h = picture.height();
        copy.drawImage(QRect(1, 0, w, 1), picture, QRect(0, 0, w, 1));
        copy.drawImage(QRect(1, h + 1, w, 1), picture, QRect(0, h - 1, w, 1));
        copy.drawImage(QRect(0, 0, 1, h + 2), out, QRect(1, 0, 1, h + 2));
        copy.drawImage(QRect(w + 1, 0, 1, h + 2), out, QRect(w, 0, 1, h + 2));
    }
    return out;
}

} // namespace

bool PhotoPlacement::unrotated() const
{
    return std::fmod(rotationDegrees, 360.0) == 0;
}

QSize PhotoPlacement::pixelSize() const
{
    return QSize(std::max(1, roundHalfUp(size.width())), std::max(1, roundHalfUp(size.height())));
}

QImage reducedForDrawing(const QImage& picture, QSize drawnSize)
{
    if (picture.width() <= drawnSize.width() && picture.height() <= drawnSize.height())
        return picture;
    return imaging::resizeLanczos3(picture, drawnSize.width(), drawnSize.height());
}

void drawPhoto(QPainter& painter, const QImage& source, const PhotoPlacement& placement, const QPainterPath& clip)
{
    if (source.isNull() || clip.isEmpty() || !(placement.size.width() > 0) || !(placement.size.height() > 0))
        return;
    const QSize drawn = placement.pixelSize();
    QImage picture = paintable(reducedForDrawing(source, drawn));
    if (picture.isNull())
        return;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QTransform toCanvas;
    QRectF pictureArea; // in picture coordinates, before the transform
    if (placement.unrotated() && picture.size() == drawn) {
        // Whole pixels: the picture is copied as it is, at most half a pixel from its place.
        if (placement.mirrorX || placement.mirrorY)
            picture = picture.mirrored(placement.mirrorX, placement.mirrorY);
        const int left = roundHalfUp(placement.centre.x() - placement.size.width() / 2);
        const int top = roundHalfUp(placement.centre.y() - placement.size.height() / 2);
        toCanvas.translate(left, top);
        pictureArea = QRectF(0, 0, picture.width(), picture.height());
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const int width = picture.width(), height = picture.height();
        picture = withEdgeBorder(picture);
        if (picture.isNull()) {
            painter.restore();
            return;
        }
        toCanvas.translate(placement.centre.x(), placement.centre.y());
        toCanvas.rotate(placement.rotationDegrees);
        toCanvas.scale((placement.mirrorX ? -1 : 1) * placement.size.width() / width,
                       (placement.mirrorY ? -1 : 1) * placement.size.height() / height);
        toCanvas.translate(-width / 2.0 - 1, -height / 2.0 - 1);
        pictureArea = QRectF(1, 1, width, height);
    }

    QPainterPath pictureOutline;
    pictureOutline.addPolygon(toCanvas.map(QPolygonF(pictureArea)));
    pictureOutline.closeSubpath();
    const QPainterPath area = pictureOutline.contains(clip.boundingRect()) ? clip : clip.intersected(pictureOutline);
    QBrush brush(picture);
    brush.setTransform(toCanvas);
    painter.fillPath(area, brush);
    painter.restore();
}

} // namespace quillory
