#pragma once
// What the application benchmarks share: the median and percentiles of timed runs, wall and
// processor time of a piece of work, a desktop that does nothing, and the photographs
// installed on the machine (mate-backgrounds) as real input.

#include "bus/DesktopLauncher.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QImageReader>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

namespace quillory::bench {

// The middle value; the mean of the two middle ones for an even count.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The value below which a share `p` of the values lie (nearest rank).
inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

// Processor time of the calling thread.
inline double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Wall time and this thread's processor time of `work`: on a busy machine the wall time also
// holds the time other processes had the processor.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

inline Timing timingOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    const double cpuStart = threadCpuMilliseconds();
    timer.start();
    work();
    return {double(timer.nsecsElapsed()) / 1e6, threadCpuMilliseconds() - cpuStart};
}

struct Series {
    std::vector<double> wall, cpu;
    void add(Timing t)
    {
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
};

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
