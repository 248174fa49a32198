#pragma once
// Small builders for spreads, frames and photos used by the layout session tests.

#include "document/Album.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <memory>
#include <string>
#include <vector>

namespace quillory::testing {

inline PhotoRef aspectPhoto(const std::string& id, double aspect)
{
    auto p = std::make_shared<PoolPhoto>();
    p->id = id;
    p->name = id + ".jpg";
    p->aspectRatio = aspect;
    return p;
}

inline Bytes imageBytes(const QImage& image, const char* format, int quality = -1)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
}

inline Bytes pngBytes(const QImage& image)
{
    return imageBytes(image, "PNG");
}

// A JPEG (quality 90) of one colour.
inline Bytes solidJpeg(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return imageBytes(image, "JPEG", 90);
}

// A picture of the given size: when `padded`, a coloured checkerboard inside a centred square
// with plain white bars filling the rest along the longer side; otherwise the checkerboard
// reaches every edge.
inline QImage testPicture(int width, int height, bool padded)
{
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int side = std::min(width, height);
    // A padded picture keeps a little white inside its square too, as product shots do: the
    // test looks two pixels past the bars.
    const int inset = side / 10;
    const QRect content = padded
                              ? QRect((width - side) / 2 + inset, (height - side) / 2 + inset, side - 2 * inset, side - 2 * inset)
                              : image.rect();
    const int cell = std::max(1, side / 8);
    for (int y = content.top(); y <= content.bottom(); y += cell)
        for (int x = content.left(); x <= content.right(); x += cell)
            painter.fillRect(QRect(x, y, cell, cell).intersected(content),
                             QColor::fromHsv((x / cell * 47 + y / cell * 91) % 360, 200, 120));
    return image;
}

// A photo whose thumbnail is a decodable picture of that size, with a stored aspect of 1.
inline PhotoRef picturePhoto(const std::string& id, int width, int height, bool padded = false)
{
    auto p = std::make_shared<PoolPhoto>();
    p->id = id;
    p->name = id + ".png";
    p->thumbUrl.bytes = pngBytes(testPicture(width, height, padded));
    return p;
}

inline SlotRef frameAt(const std::string& id, double x, double y, double w, double h, PhotoRef image = nullptr)
{
    auto f = std::make_shared<Slot>();
    f->id = id;
    f->x = x;
    f->y = y;
    f->w = w;
    f->h = h;
    f->image = std::move(image);
    return f;
}

inline SpreadRef spreadOf(SlotList left, SlotList right, const std::string& id = "spread1")
{
    auto s = std::make_shared<Spread>();
    s->id = id;
    s->bgLeft = "#eeeeee";
    s->left = std::move(left);
    s->right = std::move(right);
    return s;
}

inline SpreadRef coverSpread()
{
    auto s = std::make_shared<Spread>();
    s->id = "cover";
    s->isCoverKey = true;
    return s;
}

inline std::vector<PhotoRef> imagesOf(const SlotList& frames)
{
    std::vector<PhotoRef> images;
    for (const auto& f : frames)
        images.push_back(f->image);
    return images;
}

inline std::vector<std::string> idsOf(const std::vector<PhotoRef>& photos)
{
    std::vector<std::string> ids;
    for (const auto& p : photos)
        ids.push_back(p ? p->id : std::string("-"));
    return ids;
}

} // namespace quillory::testing
