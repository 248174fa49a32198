/*
 * Gives the photo tests their pictures, their log capture and their way of waiting for futures.
 * Pictures are painted in memory, encoded and written under the temporary folder, and the paths go
 * to the code under test. Commands run through the bus, whose dialogs are scripted, and await
 * turns the event loop until a result is there. A test can also replace a command with a failing
 * one and read the resulting error as text.
 */
#pragma once
// A designer session beside a real command bus (scripted dialogs, a throw-away rendition
// cache) and a folder of photo files written on the fly.

#include "bus/BusFixture.h"
#include "session/PipelineError.h"
#include "support/SessionFixture.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QtMessageHandler>

#include <algorithm>
#include <atomic>
#include <memory>

namespace quillory::testing {

// Smooth colours, so encoded sizes depend on the picture's size and little else.
inline QImage gradientPicture(int width, int height, QColor from = QColor(40, 60, 120), QColor to = QColor(230, 190, 120))
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    return image;
}

// Saves into memory instead of a file. A quality of -1 leaves the choice to the format's default.
inline QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// Copies the data, so the result does not depend on the array passed in.
inline Bytes toBytes(const QByteArray& data)
{
    return std::make_shared<const std::vector<std::uint8_t>>(data.cbegin(), data.cend());
}

// Null bytes become an empty array, which lets decodeBytes answer a null image instead of reading
// through a null pointer.
inline QByteArray toByteArray(const Bytes& bytes)
{
    return bytes ? QByteArray(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())) : QByteArray();
}

inline QImage decodeBytes(const Bytes& bytes)
{
    return QImage::fromData(toByteArray(bytes));
}

// Collects the messages logged while it lives.
class LogCapture {
public:
    LogCapture()
    {
        // The list is shared by all captures, so a new one starts by emptying it; two alive at
        // once would mix their messages.
        lines().clear();
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    // Puts back the handler that was active before, so captures must end in the reverse order of
    // their creation.
    ~LogCapture() { qInstallMessageHandler(previous_); }
    static QStringList& lines()
    {
        // Static because Qt's message handler is a plain function that receives no object to store
        // into.
        static QStringList collected;
        return collected;
    }
    bool contains(const QString& text) const
    {
        return std::any_of(lines().begin(), lines().end(), [&](const QString& line) { return line.contains(text); });
    }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { lines().append(message); }
    QtMessageHandler previous_ = nullptr;
};

class PhotoPipelineFixture : public SessionFixture {
protected:
    // The bus is built from the three members above it, so the order of declaration matters: the
    // folder must exist before the cache path is taken from it.
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    RecordingLauncher desktop;
    CommandBus bus{dialogs, desktop, folder.filePath(QStringLiteral("renditions"))};

    QString pathOf(const QString& name) const { return folder.filePath(name); }

    // Writes `bytes` under the folder (making subfolders); answers the path.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = pathOf(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // Opening for writing empties an existing file, which is how the tests change a photo on
        // disk.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        return path;
    }

    QString writeJpeg(const QString& name, int width = 64, int height = 48) const
    {
        return writeFile(name, encoded(gradientPicture(width, height), "JPEG", 90));
    }

    // Replaces a host command by one that fails with `error`; answers its call counter.
    std::shared_ptr<std::atomic<int>> failCommand(const QString& name, const QString& error)
    {
        // Shared with the command, so the counter stays valid for the bus and the test alike.
        auto calls = std::make_shared<std::atomic<int>>(0);
        bus.add(name, CommandBus::Runs::Background, [calls, error](const BusRequest&) -> CommandBus::Prepared {
            // Counts when the command is called; the failure itself comes from the function
            // returned here.
            ++*calls;
            return [error] { return BusResult::failure(error); };
        });
        return calls;
    }

    template <class T>
    static T await(QFuture<T> future)
    {
        // Keeps events running for up to 30 seconds. Blocking the thread instead would hold up any
        // work that has to be delivered on it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 30000));
        return future.result();
    }

    static void await(QFuture<void> future)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 30000));
    }

    // The failure text a future ended with, or "<no failure>".
    template <class T>
    static std::string failureOf(QFuture<T> future)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 30000));
        try {
            // Rethrows an exception stored in the future, which the handlers below turn into text.
            future.waitForFinished();
            (void)future.result();
        } catch (const PipelineError& error) {
            return error.message().toStdString();
        } catch (...) {
            return "<other failure>";
        }
        return "<no failure>";
    }

    // Keeps the pool's order, so comparing the list checks the sorting as well as the names.
    QStringList poolNames() const
    {
        QStringList names;
        for (const PhotoRef& photo : session.photos())
            names << QString::fromStdString(photo->name);
        return names;
    }
};

} // namespace quillory::testing
