#pragma once
// The proof destination of an export run: the online album chosen or made, the spreads
// uploaded as its new revision, and the run's outcome ("Proof uploaded and link created"
// with the link and title, "Proof upload cancelled", or the failure's message). The window
// and quillory-cli share it.

#include "output/ExportRun.h"
#include "output/ProofCancel.h"
#include "output/ProofClient.h"
#include "output/ProofServiceSettings.h"

#include <memory>
#include <vector>

namespace quillory {

// How the proof reaches the service: a new online album, or a new revision of a listed one.
struct ProofChoice {
    QString mode = QStringLiteral("new"); // "new" | "existing"
    QString name;                         // the new online album's name
    QString selectedUuid;                 // the listed album replaced
};

struct ProofRequest {
    ProofServiceSettings service;
    QString apiToken;
    ProofChoice choice;
    std::vector<OnlineAlbum> albums; // the last listing
    QString albumName;               // the album's own name
};

// Runs on the calling thread until the upload has ended. `cancel` may be null.
ExportOutcome uploadProofOutcome(const ProofRequest& request, SpreadCanvases& spreads,
                                 const std::function<void(const ExportProgress&)>& progress,
                                 const std::shared_ptr<ProofCancel>& cancel);

QString proofUploadedText();

} // namespace quillory
