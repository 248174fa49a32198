/*
 * Makes a square tile of random grey pixels, keeps one PNG-encoded copy for the life of the
 * process, and paints a tile repeatedly over a region as a brush.
 */
#include "output/GrainTexture.h"

#include <QBuffer>
#include <QRandomGenerator>

namespace quillory {

QImage makeGrainTile(std::optional<std::uint32_t> seed)
{
    QRandomGenerator random = seed ? QRandomGenerator(*seed) : QRandomGenerator::securelySeeded();
    QImage tile(kGrainTileSize, kGrainTileSize, QImage::Format_RGB32);
    for (int y = 0; y < kGrainTileSize; ++y) {
        auto* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < kGrainTileSize; ++x) {
            const int v = int(random.bounded(255u));
            row[x] = qRgb(v, v, v);
        }
    }
    return tile;
}

QByteArray grainTexture()
{
    static const QByteArray png = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        makeGrainTile().save(&buffer, "PNG");
        return bytes;
    }();
    return png;
}

void drawGrain(QPainter& painter, const QImage& tile, const QRectF& region, double strength, double tileScale)
{
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(strength > 0) || !(tileScale > 0) || region.isEmpty())
        return;
    painter.save();
    painter.setClipRect(region);
    painter.setOpacity(strength);
    painter.setCompositionMode(QPainter::CompositionMode_Overlay);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(region.topLeft());
    painter.scale(tileScale, tileScale);
    // The painter is already scaled, so the size is divided back: 3000 pixels at scale 2 fill 1500
    // units, about 2.9 tiles.
    painter.fillRect(QRectF(0, 0, region.width() / tileScale, region.height() / tileScale), QBrush(tile));
    painter.restore();
}

} // namespace quillory
