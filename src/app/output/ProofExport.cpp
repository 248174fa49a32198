/*
 * Turns one proof request into an ExportOutcome: it settles which online album receives the
 * spreads, lets the client upload them through a drawing callback, and copies the link and title
 * into the outcome. Album creation and upload share one ProofHttp, so one cancel handle stops
 * either. A ProofError from any of these steps becomes a Failed or Cancelled outcome instead of
 * reaching the caller.
 */
#include "output/ProofExport.h"

#include "output/ProofError.h"
#include "output/ProofHttp.h"

namespace quillory {

QString proofUploadedText()
{
    return QStringLiteral("Proof uploaded and link created");
}

ExportOutcome uploadProofOutcome(const ProofRequest& request, SpreadCanvases& spreads,
                                 const std::function<void(const ExportProgress&)>& progress,
                                 const std::shared_ptr<ProofCancel>& cancel)
{
    ExportOutcome outcome;
    try {
        ProofHttp http(cancel);
        ProofClient client(request.service, http);
        OnlineAlbum album;
        if (request.choice.mode == QLatin1String("existing")) {
            const auto found = std::find_if(request.albums.begin(), request.albums.end(),
                                            [&](const OnlineAlbum& a) { return a.uuid == request.choice.selectedUuid; });
            // Looked up by uuid in the last listing, so a selection that is no longer listed fails
            // before the upload begins.
            if (request.choice.selectedUuid.isEmpty() || found == request.albums.end())
                throw ProofError(QStringLiteral("Choose an online album."));
            album = *found;
        } else {
            album = client.createOnlineAlbum(request.apiToken, onlineAlbumName(request.choice.name, request.albumName));
        }
        ProofUpload upload;
        upload.token = request.apiToken;
        upload.album = album;
        upload.count = spreads.count();
        // Holds the canvases by reference, which works because uploadProof blocks and `upload`
        // ends with this block.
        upload.renderSpread = [&spreads](int i) { return spreads.draw(i); };
        upload.progress = progress;
        const ProofResult result = client.uploadProof(upload);
        outcome.kind = ExportOutcome::Kind::Exported;
        outcome.notice = proofUploadedText();
        outcome.link = result.link;
        outcome.title = result.title;
        outcome.pages = upload.count;
    } catch (const ProofError& failure) {
        outcome.kind = failure.isCancellation() ? ExportOutcome::Kind::Cancelled : ExportOutcome::Kind::Failed;
        outcome.notice = failure.isCancellation() ? proofCancelledText() : failure.message();
    }
    return outcome;
}

} // namespace quillory
