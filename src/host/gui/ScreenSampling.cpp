/*
 * Reads the one screen pixel under the mouse pointer and writes its colour as text. The public
 * call finds the application object and runs the sampling on that object's thread, directly or
 * through a blocking call. A step that fails ends the sampling with an error text and an empty
 * colour.
 */
#include "gui/ScreenSampling.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

namespace quillory {

namespace {

ScreenSample sampleOnGuiThread()
{
    const QPoint pointer = QCursor::pos();
    if (QGuiApplication::screens().isEmpty())
        return {{}, QStringLiteral("Could not read the screen")};
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        return {{}, QStringLiteral("Could not sample this pixel")};
    // The grab counts from the screen's own corner: a pointer at (2000, 100) on a screen starting
    // at (1920, 0) becomes (80, 100).
    const QPoint local = pointer - screen->geometry().topLeft();
    // One pixel, not a capture of the whole screen.
    const QPixmap pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1);
    if (pixel.isNull())
        return {{}, QStringLiteral("Could not read the screen")};
    const QImage image = pixel.toImage();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return {{}, QStringLiteral("Could not sample this pixel")};
    const QColor color = image.pixelColor(0, 0);
    return {colorText(color.red(), color.green(), color.blue()), {}};
}

} // namespace

QString colorText(int red, int green, int blue)
{
    // Zero padding keeps each part two digits wide: 255, 8, 0 gives #ff0800.
    return QStringLiteral("#%1%2%3")
        .arg(red, 2, 16, QLatin1Char('0'))
        .arg(green, 2, 16, QLatin1Char('0'))
        .arg(blue, 2, 16, QLatin1Char('0'));
}

ScreenSample sampleScreenUnderPointer()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return {{}, QStringLiteral("Could not read the screen")};
    // A blocking queued call from the GUI thread to itself would deadlock, so it samples directly.
    if (QThread::currentThread() == app->thread())
        return sampleOnGuiThread();
    ScreenSample sample;
    // Capturing the local by reference holds because this call returns only after the lambda has
    // run. The GUI thread must be processing events and must not be waiting for the caller.
    QMetaObject::invokeMethod(
        app, [&sample] { sample = sampleOnGuiThread(); }, Qt::BlockingQueuedConnection);
    return sample;
}

} // namespace quillory
