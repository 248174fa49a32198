#pragma once
// What the screen benchmarks share: pool photos made from the installed photographs as the
// import makes them (a display copy of 1400 pixels on the longer side and a 400-pixel
// thumbnail), and mouse events sent straight to a widget.

#include "BenchSupport.h"
#include "document/Album.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

namespace quillory::bench {

inline Bytes jpegBytes(const QImage& picture, int quality)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", quality);
    return std::make_shared<const std::vector<std::uint8_t>>(encoded.cbegin(), encoded.cend());
}

// Up to `count` photos with ready display copies, cycling through the installed photographs.
inline std::vector<PhotoRef> displayedPhotos(int count)
{
    const QStringList sources = installedPhotographs();
    std::vector<PhotoRef> photos;
    for (int i = 0; i < count && !sources.isEmpty(); ++i) {
        QImageReader reader(sources[i % sources.size()]);
        reader.setAutoTransform(true);
        reader.setScaledSize(reader.size().scaled(1400, 1400, Qt::KeepAspectRatio));
        const QImage display = reader.read();
        if (display.isNull())
            continue;
        auto photo = std::make_shared<PoolPhoto>();
        photo->id = "photo" + std::to_string(i);
        photo->name = QFileInfo(sources[i % sources.size()]).fileName().toStdString();
        photo->aspectRatio = double(display.width()) / display.height();
        photo->displayBlob = jpegBytes(display, 85);
        photo->displayReady = true;
        photo->thumbBlob = jpegBytes(display.scaled(400, 400, Qt::KeepAspectRatio, Qt::SmoothTransformation), 82);
        photo->size = double(photo->displayBlob->size());
        photos.push_back(photo);
    }
    return photos;
}

inline void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

} // namespace quillory::bench
