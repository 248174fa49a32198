#pragma once
// The automatic layout of the current spread: its photos analysed, the best edge-to-edge
// proposal applied, the layout picker with the ranked proposals, and the "Too many photos"
// dialog. Owned by the session, which closes the picker when another spread becomes current
// and resets it all when the album is replaced.

#include "document/Album.h"
#include "session/LayoutArrangement.h"
#include "session/LayoutPicker.h"
#include "session/PhotoAnalysis.h"

#include <QFuture>
#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace quillory {

class DesignerSession;

class LayoutProposals : public QObject {
    Q_OBJECT
public:
    explicit LayoutProposals(DesignerSession& session);

    // Lays the current spread out with `photos` (the spread's own photos followed by the new
    // ones): more than 24 open the "Too many photos" dialog; otherwise the photos are analysed,
    // the best edge-to-edge proposal is applied as one step and the picker opens with the
    // analysed photos. A result that arrives after a later request, or after the current
    // spread changed or was replaced, is dropped. Answers when the request is settled.
    QFuture<void> arrangeSpread(const std::vector<PhotoRef>& photos);
    // Replaces both pages of the current spread (never the cover) in one undoable step, when it
    // is still the spread `spreadId` the proposal was made for.
    void applyLayoutCandidate(const std::string& spreadId, const std::vector<PhotoRef>& photos, const LayoutCandidate& candidate);
    PhotoAnalyser& photoAnalyser() { return analyser_; }
    bool isLayoutBusy() const { return busy_; }
    int layoutRequestNumber() const { return request_; }
    const LayoutPicker& layoutPicker() const { return picker_; }
    // Shown while busy, or while open with proposals.
    bool isLayoutPickerShown() const;
    // The proposals of the picker's tab for its photos, with the album's current size and spacing.
    const std::vector<LayoutCandidate>& layoutPickerCandidates() const;
    // Opens the picker for the current ordinary spread with two or more photos; closes it
    // otherwise. The picker belongs to that spread: it closes as soon as another spread is the
    // current one.
    void openLayoutPicker(std::vector<PhotoRef> photos);
    void closeLayoutPicker();
    // Closes the picker when the current spread is no longer the one it was opened for.
    void closeLayoutPickerOfAnotherSpread();
    void setLayoutPickerStyle(LayoutStyle style);
    // Applies the picker's proposal at `index` with the picker's photos; the picker stays open.
    // Refused unless the picker is still open for the spread `spreadId` and it is the current one.
    void chooseLayoutCandidate(const std::string& spreadId, int index);
    std::optional<TooManyPhotosDialog> tooManyPhotosDialog() const { return tooManyPhotos_; }
    void dismissTooManyPhotos();
    // Forgets the requests still running and closes the picker and the dialog (album replaced).
    void reset();

Q_SIGNALS:
    // The layout picker, the busy flag or the "Too many photos" dialog changed.
    void layoutStateChanged();

private:
    void setBusy(bool busy);

    DesignerSession& session_;
    PhotoAnalyser analyser_;
    LayoutPicker picker_;
    bool busy_ = false;
    int request_ = 0;
    std::optional<TooManyPhotosDialog> tooManyPhotos_;
};

} // namespace quillory
