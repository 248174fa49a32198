#include "output/OutputColour.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace quillory {

namespace {

// ICC profiles of printers run to a few megabytes; anything far larger is not one.
constexpr qint64 kMostProfileBytes = qint64(64) * 1024 * 1024;

} // namespace

OutputColour labProfileAt(const QString& path)
{
    OutputColour out;
    const QString name = QFileInfo(path).fileName();
    if (path.isEmpty()) {
        out.problem = QStringLiteral("No lab colour profile is chosen");
        return out;
    }
    // The settings, the export dialog and the editors all ask on every refresh: the file is
    // read again only when it changed.
    static std::mutex mutex;
    static QString readPath;
    static QDateTime readStamp;
    static OutputColour read;
    const QFileInfo info(path);
    const std::lock_guard lock(mutex);
    if (path == readPath && info.exists() && info.lastModified() == readStamp)
        return read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMostProfileBytes) {
        out.problem = QStringLiteral("The lab colour profile %1 cannot be read").arg(name);
        return out;
    }
    QString why;
    out.profile = imaging::OutputProfile::fromBytes(file.readAll(), &why);
    if (!out.profile)
        out.problem = QStringLiteral("The lab colour profile %1 cannot be used: %2").arg(name, why);
    readPath = path;
    readStamp = info.lastModified();
    read = out;
    return out;
}

OutputColour outputColourFor(const AlbumSettings& settings, const QString& labProfilePath)
{
    const QString space = QString::fromStdString(settings.colorSpaceOr());
    if (space == kColourSpaceAdobeRgb)
        return OutputColour{imaging::OutputProfile::adobeRgb(), {}};
    if (space == kColourSpaceLab)
        return labProfileAt(labProfilePath);
    return {};
}

imaging::RenderingIntent renderingIntent(const QString& intent)
{
    return intent == kIntentPerceptual ? imaging::RenderingIntent::Perceptual : imaging::RenderingIntent::RelativeColorimetric;
}

} // namespace quillory
