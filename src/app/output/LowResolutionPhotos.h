#pragma once
// The print resolution check: placed photos whose pictures have fewer source pixels per
// printed inch than a print needs. The export run reports them with its outcome; the export
// dialog shows them before the run, measured from the same pictures and placements.

#include "document/Album.h"
#include "output/PhotoOnSpread.h"

#include <QString>

#include <vector>

namespace quillory {

class RenderImageTable;

// Placed photos printed with fewer source pixels per inch than this are reported.
inline constexpr double kLowResolutionDpi = 200;

struct LowResolutionPhoto : PhotoOnSpread {
    double effectiveDpi = 0;
};

// The photos of `spread` (at `spreadIndex` in the album, labelled `spreadLabel`) that print
// below kLowResolutionDpi when drawn at `dpi` from the pictures of `table`, in drawing order.
// Photos the table has no picture for are not drawn, so not reported.
std::vector<LowResolutionPhoto> lowResolutionPhotos(const Spread& spread, int spreadIndex, const QString& spreadLabel,
                                                    const AlbumSettings& settings, const RenderImageTable& table, double dpi);

} // namespace quillory
