#pragma once
// What the application benchmarks share: the median of timed runs, a desktop that does
// nothing, and the photographs installed on the machine (mate-backgrounds) as real input.

#include "bus/DesktopLauncher.h"

#include <QDirIterator>
#include <QImageReader>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace quillory::bench {

// The middle value; the mean of the two middle ones for an even count.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

class NoDesktop : public DesktopLauncher {
public:
    QString showInFileManager(const QString&) override { return {}; }
    QString startDetached(const QString&, const QStringList&) override { return {}; }
    QString openUrl(const QString&) override { return {}; }
};

// JPEG photographs under the system's backgrounds folder (else its wallpapers), in name order.
inline QStringList installedPhotographs()
{
    for (const QString& folder : {QStringLiteral("/usr/share/backgrounds"), QStringLiteral("/usr/share/wallpapers")}) {
        QStringList found;
        QDirIterator it(folder, {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        found.sort();
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// The installed photograph with the most pixels: the most photo-like source for large frames.
inline QString largestInstalledPhotograph()
{
    QString best;
    qint64 bestPixels = 0;
    for (const QString& path : installedPhotographs()) {
        const QSize size = QImageReader(path).size();
        if (qint64(size.width()) * size.height() > bestPixels) {
            bestPixels = qint64(size.width()) * size.height();
            best = path;
        }
    }
    return best;
}

} // namespace quillory::bench
