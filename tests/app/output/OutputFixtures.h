#pragma once
// Albums, photos and pictures for the output tests: solid and patterned pictures, frames
// and spreads, and pixel sampling of rendered canvases.

#include "document/Album.h"
#include "output/RenderPictures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace quillory::testing {

inline Bytes bytesOf(const QByteArray& data)
{
    return std::make_shared<const std::vector<std::uint8_t>>(data.cbegin(), data.cend());
}

inline QByteArray encodedPicture(const QImage& image, const char* format = "PNG", int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

inline QImage solidPicture(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Left half `left`, right half `right`.
inline QImage halvesPicture(int width, int height, QColor left, QColor right)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, left);
    painter.fillRect(width / 2, 0, width - width / 2, height, right);
    return image;
}

// A photo shown from `picture`'s PNG bytes (its url), with that picture's aspect.
inline PhotoRef picturedPhoto(const std::string& id, const QImage& picture)
{
    auto photo = std::make_shared<PoolPhoto>();
    photo->id = id;
    photo->name = id + ".png";
    photo->aspectRatio = double(picture.width()) / picture.height();
    photo->url.bytes = bytesOf(encodedPicture(picture));
    return photo;
}

inline SlotRef frame(const std::string& id, double x, double y, double w, double h, PhotoRef photo = nullptr)
{
    auto f = std::make_shared<Slot>();
    f->id = id;
    f->x = x;
    f->y = y;
    f->w = w;
    f->h = h;
    f->image = std::move(photo);
    return f;
}

inline SlotRef withCrop(SlotRef original, Point crop)
{
    auto f = std::make_shared<Slot>(*original);
    f->crop = crop;
    return f;
}

inline SpreadRef spread(SlotList left, SlotList right, const std::string& id = "s1")
{
    auto s = std::make_shared<Spread>();
    s->id = id;
    s->left = std::move(left);
    s->right = std::move(right);
    return s;
}

inline AlbumSettings squareAlbum(const std::string& name = "Wedding")
{
    AlbumSettings settings;
    settings.name = name;
    settings.size = "10x10";
    return settings;
}

// Each channel within `tolerance` of the expected colour.
inline ::testing::AssertionResult colourNear(const QImage& image, int x, int y, QColor expected, int tolerance = 6)
{
    const QColor got = image.pixelColor(x, y);
    if (std::abs(got.red() - expected.red()) <= tolerance && std::abs(got.green() - expected.green()) <= tolerance
        && std::abs(got.blue() - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got.name().toStdString() << ", wanted "
                                         << expected.name().toStdString();
}

} // namespace quillory::testing
