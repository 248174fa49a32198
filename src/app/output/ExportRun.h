#pragma once
// One export of the album into files: the spreads to export, their pictures prepared once,
// then either one image file per spread written into a folder the user chooses, or one PDF
// written page by page to a file the user chooses. Each spread is drawn band by band into
// its encoder (no whole canvas exists, except for PNG) and written before the next one is
// drawn; its pictures are decoded beside the painter, and the next spread's are begun.
//
// The run talks to the host only through the command bus and waits for its answers, so it
// runs on a thread of its own, never on the GUI thread.

#include "document/Album.h"
#include "output/ExportOptions.h"
#include "output/DamagedPhotos.h"
#include "output/ExportProgress.h"
#include "output/LowResolutionPhotos.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace quillory {

class CommandBus;
class RenderImageTable;

struct ExportEntry {
    SpreadRef spread;
    int index = 0; // in the album's spread list
    QString label; // the spread's label in the album ("Cover", "Spread 1", …)
};

// Every spread in order for scope "all"; the spread at `currentIndex` for "current" (none
// when there is no such spread).
std::vector<ExportEntry> exportList(const SpreadList& spreads, int currentIndex, const QString& scope);

// The photos of `entries` printing below kLowResolutionDpi at `dpi`, spread by spread.
std::vector<LowResolutionPhoto> lowResolutionPhotos(const std::vector<ExportEntry>& entries, const AlbumSettings& settings,
                                                    const RenderImageTable& table, double dpi);
// The damaged photos of `entries`, spread by spread.
std::vector<PhotoOnSpread> damagedPhotos(const std::vector<ExportEntry>& entries, const AlbumSettings& settings,
                                         const RenderImageTable& table);

struct ExportOutcome {
    enum class Kind {
        Nothing,   // the album has no spreads
        Ended,     // a dialog was cancelled (or the run was): no notice
        Exported,  // `notice` is the success notice
        Failed,    // `notice` is the error notice
        Cancelled, // `notice` is an information notice (a proof upload stopped by the user)
    };
    Kind kind = Kind::Nothing;
    QString notice;
    // The files asked for: image names in the chosen folder (kept duplicates get free names
    // beside them), or the PDF's path.
    QStringList files;
    int pages = 0;
    std::vector<LowResolutionPhoto> lowResolution;
    // The damaged photos of the files written: those the album's photos say are damaged, and
    // those whose data ran out while the run drew them.
    std::vector<PhotoOnSpread> damaged;
    // A proof upload's public link and the online album's title.
    QString link;
    QString title;
};

// The export list's spreads drawn whole at the export's resolution, in order, one at a
// time, for the proof upload.
class SpreadCanvases {
public:
    virtual ~SpreadCanvases() = default;
    virtual int count() const = 0;
    // Spread i of the export list; i goes up from 0. Throws when it cannot be drawn.
    virtual QImage draw(int i) = 0;
};

struct ExportHooks {
    // Called on the run's thread; none hides the progress.
    std::function<void(const std::optional<ExportProgress>&)> progress;
    // Asked on the run's thread when names already exist; may wait for the user. Without
    // it, both files are kept.
    std::function<ConflictAnswer(int count)> resolveConflicts;
    // Uploads a proof (destination "proof") from the prepared spreads; without it the run
    // fails. Called on the run's thread.
    std::function<ExportOutcome(SpreadCanvases& spreads)> uploadProof;
    // Set to stop between spreads; the run then ends without a notice.
    const std::atomic<bool>* cancelled = nullptr;
};

struct ExportRequest {
    Album album;
    int currentIndex = 0;
    ExportOptions options;
    // Threads decoding pictures; 0 means one per processor.
    int pictureThreads = 0;
    // The lab's ICC profile, for albums printed in it (the user's preference).
    QString labProfilePath{};
};

ExportOutcome runExport(CommandBus& bus, const ExportRequest& request, const ExportHooks& hooks);

// "{album name}.pdf", or "album.pdf" for an album without a name.
QString pdfFileName(const AlbumSettings& settings);

} // namespace quillory
