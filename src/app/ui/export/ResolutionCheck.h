#pragma once
// The print check the export dialog shows before a run: the pictures the run would print
// from are measured off the GUI thread (the same preparation the run makes, without keeping
// any bytes), then the low-resolution photos of any choice of spreads and resolution come from
// the run's own measure, and the damaged photos from what the session found. Pictures measured
// once are not measured again while the photos stay the same. Lives on the GUI thread.

#include "output/ExportRun.h"
#include "output/LowResolutionPhotos.h"
#include "output/Preflight.h"
#include "output/RenderImageTable.h"

#include <QObject>
#include <QThreadPool>

#include <memory>
#include <set>
#include <string>

namespace quillory {

class CommandBus;

class ResolutionCheck : public QObject {
    Q_OBJECT
public:
    explicit ResolutionCheck(CommandBus& bus, QObject* parent = nullptr);
    // Waits for a measure still running.
    ~ResolutionCheck() override;

    // Measures the pictures of `spreads`, unless every one was measured before.
    void measure(const SpreadList& spreads);
    // True once the pictures of the last measured spreads are known.
    bool isReady() const { return ready_; }
    // The photos of `entries` printing below 200 dpi at `dpi`; empty until ready.
    std::vector<LowResolutionPhoto> lowResolution(const std::vector<ExportEntry>& entries, const AlbumSettings& settings,
                                                  double dpi) const;
    // The damaged photos of `entries`; empty until ready.
    std::vector<PhotoOnSpread> damaged(const std::vector<ExportEntry>& entries, const AlbumSettings& settings) const;
    // Every finding of the print check for `entries`; empty until ready.
    std::vector<PreflightFinding> preflight(const std::vector<ExportEntry>& entries, const AlbumSettings& settings,
                                            const PreflightOptions& options) const;

Q_SIGNALS:
    void readyChanged();

private:
    CommandBus& bus_;
    std::shared_ptr<const RenderImageTable> table_;
    std::set<std::string> measured_; // picture keys the table was made for
    bool ready_ = false;
    int generation_ = 0;
    QThreadPool thread_;
};

} // namespace quillory
