#pragma once
// The export of the open album, as the window starts it: keeps the export options for the
// rest of the session, runs the export on a thread of its own with the album as it stands,
// publishes its progress, asks the "Files already exist" question through a resolver the
// dialog provides, and ends with the run's notice. Lives on the GUI thread.

#include "output/ExportOptions.h"
#include "output/ExportProgress.h"
#include "output/ExportRun.h"

#include <QFuture>
#include <QObject>
#include <QThreadPool>

#include <QMutex>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace quillory {

class CommandBus;
class DesignerSession;
class OnlineProof;
class ProofCancel;

class AlbumExport : public QObject {
    Q_OBJECT
public:
    // Answers the conflict question for `count` existing files; called on the GUI thread.
    using ConflictResolver = std::function<QFuture<ConflictAnswer>(int count)>;

    AlbumExport(DesignerSession& session, CommandBus& bus, QObject* parent = nullptr);
    ~AlbumExport() override;

    const ExportOptions& options() const { return options_; }
    void setOptions(const ExportOptions& options);
    const std::optional<ExportProgress>& progress() const { return progress_; }
    bool isRunning() const { return running_; }

    // Without a resolver, existing files are kept and the new ones written beside them.
    void setConflictResolver(ConflictResolver resolver) { resolver_ = std::move(resolver); }
    // Where the lab's colour profile is, asked at the start of every run.
    void setLabProfilePath(std::function<QString()> path) { labProfilePath_ = std::move(path); }

    // Keeps `options` and exports the album with them. Nothing happens without an album or
    // spreads, or while an export runs.
    QFuture<ExportOutcome> exportAlbum(const ExportOptions& options);
    // Stops a running export after the spread it is writing; a proof upload stops at once,
    // its requests in flight aborted.
    void cancel();

    // The proof destination; without it the window offers none.
    void setOnlineProof(OnlineProof* proof) { proof_ = proof; }
    OnlineProof* onlineProof() const { return proof_; }
    // "Upload proof online" (and the dialog opening with it chosen, and "Replace existing"):
    // the proof's options set, then the online albums loaded. A failure is shown as an error
    // notice and the destination goes back to "local". Does nothing without a proof service.
    void chooseProofDestination();

Q_SIGNALS:
    void optionsChanged();
    void progressChanged();
    void runningChanged();
    // A proof upload finished: the result dialog shows its link.
    void proofReady(const QString& link, const QString& title);

private:
    struct PendingAnswer;
    void setProgress(std::optional<ExportProgress> progress);
    ConflictAnswer askConflicts(int count);

    DesignerSession& session_;
    CommandBus& bus_;
    ExportOptions options_;
    std::optional<ExportProgress> progress_;
    ConflictResolver resolver_;
    std::function<QString()> labProfilePath_;
    bool running_ = false;
    std::atomic<bool> cancelled_{false};
    QMutex questionMutex_;
    std::shared_ptr<PendingAnswer> question_; // the conflict question being asked
    OnlineProof* proof_ = nullptr;
    std::shared_ptr<ProofCancel> proofCancel_; // the running upload's
    QThreadPool thread_;
};

} // namespace quillory
