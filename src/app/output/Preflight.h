#pragma once
// The check run before an album goes to print, listing per spread (by the strip's labels) what
// would print badly: photos below 200 dpi at print size (below 100 dpi an error), damaged
// photos and photos whose original is missing (a preview would print), empty frames, the
// cover's title, event line, date or logo crossing a spine fold or a trim line (errors) or the
// safe-zone line, and, with bleed, photos that do not reach the bleed's edge (a sliver of the
// page would print). Measured from the pictures an export would print from.

#include "document/Album.h"
#include "layout/EditorSpacing.h"
#include "output/ExportRun.h"

#include <QString>

#include <optional>
#include <vector>

namespace quillory {

class RenderImageTable;

// Below this many source pixels per printed inch a photo is an error, not a warning.
inline constexpr double kTooLowResolutionDpi = 100;

enum class PreflightSeverity { Warning, Error };

enum class PreflightCheck { Resolution, Damaged, MissingOriginal, EmptyFrame, CoverText, Bleed };

struct PreflightFinding {
    PreflightSeverity severity = PreflightSeverity::Warning;
    PreflightCheck check = PreflightCheck::Resolution;
    int spreadIndex = 0;
    QString spreadLabel;
    // The frame to select when the finding is opened; none on the cover.
    std::optional<FrameKey> frame;
    QString element;   // "Photo 3", "Frame 2", "Back photo", "Title", "Logo", …
    QString photoName; // of the photo concerned, when there is one
    QString detail;    // what is wrong, with the figure: "143 dpi", "crosses the spine fold", …
    std::optional<double> figure;
};

// Stable names for scripts: "resolution", "damaged", "missing-original", "empty-frame",
// "cover-text", "bleed"; "warning", "error".
QString checkName(PreflightCheck check);
QString severityName(PreflightSeverity severity);

struct PreflightOptions {
    double dpi = 300;
    bool bleed = true; // false for proofs, which print none
};

// The findings for `entries`, in spread order, from the pictures of `table`.
std::vector<PreflightFinding> preflight(const std::vector<ExportEntry>& entries, const AlbumSettings& settings,
                                        const RenderImageTable& table, const PreflightOptions& options);

// "Spread 2 · Photo 3 · IMG_0042.jpg · 143 dpi"
QString findingText(const PreflightFinding& finding);

int errorCount(const std::vector<PreflightFinding>& findings);

} // namespace quillory
