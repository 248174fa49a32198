#pragma once
// The cover's grain: a 512 × 512 tile of grey noise (each pixel one random value in
// [0, 255) for red, green and blue alike, opaque), laid over the back cover in "overlay"
// blending so that one tile spans grainScale × 7 inches.

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <cstdint>
#include <optional>

namespace quillory {

inline constexpr int kGrainTileSize = 512;

// A fresh tile; the same seed gives the same tile.
QImage makeGrainTile(std::optional<std::uint32_t> seed = std::nullopt);

// The tile the cover editor shows, as PNG bytes, made once per session.
QByteArray grainTexture();

// Lays `tile` over `region` (canvas pixels) at strength `strength`, each tile pixel
// becoming `tileScale` × `tileScale` canvas pixels, in overlay blending.
void drawGrain(QPainter& painter, const QImage& tile, const QRectF& region, double strength, double tileScale);

} // namespace quillory
