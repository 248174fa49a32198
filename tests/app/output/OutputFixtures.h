#pragma once
// Albums, photos and pictures for the output tests: solid and patterned pictures, spreads
// on white pages (frames come from frameAt), and pixel sampling of rendered canvases.

#include "document/Album.h"
#include "output/RenderPictures.h"
#include "session/SpreadBuilders.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace quillory::testing {

// Photo colours far apart, for telling pictures apart on a rendered page.
inline const QColor kRed(220, 30, 30);
inline const QColor kBlue(30, 60, 220);
inline const QColor kGreen(40, 160, 60);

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

// Photo-like pixels: smooth gradients with fine deterministic texture, the top-left quadrant
// reddish so turns and mirrors show.
inline QImage detailedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int texture = ((x * 7 + y * 13) % 23) * 3;
            const bool quadrant = x < width / 2 && y < height / 2;
            row[x] =
                qRgb(std::min(255, (quadrant ? 150 : 40) + texture), (x * 200 / width + texture) % 256, (y * 200 / height) % 256);
        }
    }
    return image;
}

// `jpeg` with an EXIF segment whose orientation tag (274) is `orientation`, right after the
// start marker.
inline QByteArray withExifOrientation(const QByteArray& jpeg, int orientation)
{
    // "Exif\0\0", a little-endian TIFF header, one IFD entry (SHORT, count 1), no next IFD.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\0", 2);
    tiff += QByteArray("\x12\x01\x03\0\x01\0\0\0", 8);
    tiff += char(orientation);
    tiff += QByteArray("\0\0\0", 3);
    tiff += QByteArray("\0\0\0\0", 4);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(payload.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    segment += payload;
    return jpeg.left(2) + segment + jpeg.mid(2);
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
