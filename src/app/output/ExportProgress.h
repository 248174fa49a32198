#pragma once
// The progress an output run shows: which step of how many, a label, and whether it can be
// cancelled (only a proof upload can). The progress dialog's texts derive from it.

#include <QString>

#include <cmath>

namespace quillory {

struct ExportProgress {
    int current = 0;
    int total = 0;
    QString label;
    bool cancellable = false;

    // "Uploading Proof…" when cancellable, else "Exporting…".
    QString title() const { return cancellable ? QStringLiteral("Uploading Proof\u2026") : QStringLiteral("Exporting\u2026"); }
    // round(current / total × 100); 0 when total is 0.
    int percent() const { return total == 0 ? 0 : int(std::floor(double(current) / total * 100 + 0.5)); }
    QString count() const { return QStringLiteral("%1 / %2").arg(current).arg(total); }

    friend bool operator==(const ExportProgress&, const ExportProgress&) = default;
};

inline QString preparingPhotosLabel()
{
    return QStringLiteral("Preparing photos\u2026");
}

} // namespace quillory
