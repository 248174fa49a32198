#pragma once
// What the screen benchmarks share: pool photos made from the installed photographs as the
// import makes them (a display copy of 1400 pixels on the longer side and a 400-pixel
// thumbnail), a designer session over a throw-away profile and a real bus, and mouse events
// sent straight to a widget.

#include "BenchSupport.h"
#include "document/Album.h"
#include "bus/CommandBus.h"
#include "bus/ScriptedDialogs.h"
#include "session/BusProjectFiles.h"
#include "session/DesignerSession.h"
#include "session/Preferences.h"
#include "session/SqliteProjectStore.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMouseEvent>
#include <QTemporaryDir>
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

// A designer session as the window has it: a store and settings in a throw-away folder, project
// files and renditions over a real bus whose dialogs are never answered.
struct BenchSession {
    QTemporaryDir scratch;
    ScriptedDialogs dialogs;
    NoDesktop desktop;
    CommandBus bus{dialogs, desktop, scratch.filePath(QStringLiteral("renditions"))};
    Preferences preferences{scratch.filePath(QStringLiteral("settings.ini"))};
    SqliteProjectStore store{scratch.filePath(QStringLiteral("albumkeep.sqlite"))};
    BusProjectFiles files{bus};
    DesignerSession session{store, files, preferences};
};

inline void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, modifiers);
    QApplication::sendEvent(target, &event);
}

} // namespace quillory::bench
