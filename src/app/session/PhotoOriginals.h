#pragma once
// What the designer does with photos' original files after import: finding missing originals
// among files the user picks ("Locate originals…"), replacing the photo of a frame or a cover
// side with another file ("Replace Image…") and building a photo again from its original
// ("Reload from Original"). Imports run through the image pipeline, off the GUI thread; a
// photo switches to its new copies at once, keeping its id, its places and the undo history.
// Lives on the GUI thread.

#include "document/Album.h"
#include "layout/EditorSpacing.h"
#include "layout/CoverPhotoFit.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace quillory {

class CommandBus;
class DesignerSession;
class DisplayLoader;
class ImagePipeline;

// How far "Locate originals…" has come: photos tried out of those waiting.
struct LocateProgress {
    int done = 0;
    int total = 0;
};

class PhotoOriginals : public QObject {
    Q_OBJECT
public:
    PhotoOriginals(DesignerSession& session, ImagePipeline& pipeline, DisplayLoader& displays, CommandBus& bus,
                   QObject* parent = nullptr);
    ~PhotoOriginals() override;

    // The host's picker; every pool photo still needing its original takes its match among the
    // picked files (by name, then stem, then size) and is imported from it, one after another.
    // Ends with "Relinked {n} file(s)[, {m} still missing]". Nothing while a search runs.
    QFuture<void> locateOriginals();
    std::optional<LocateProgress> locateProgress() const { return locateProgress_; }

    // The first file chosen in the host's picker, imported (by path, else from its bytes); none
    // when nothing was chosen. Fails when the file cannot be imported.
    QFuture<PhotoRef> pickReplacement();
    // "Replace Image…" on a frame of the current spread, or on a cover side.
    QFuture<void> replaceFrameImage(FrameKey frame);
    QFuture<void> replaceCoverImage(CoverSide side);

    // The photo built again from its file on disk, with its id, frames, crops and pool place.
    // Silent: no notices (automatic reloads), failures only logged.
    QFuture<void> reloadFromOriginal(const PhotoRef& photo, bool silent = false);

Q_SIGNALS:
    void locateProgressChanged();
    // The photo with this id is about to show other pictures: decoded ones are stale.
    void picturesReplaced(const QString& photoId);

private:
    struct LocateRun;
    void locateNext(const std::shared_ptr<LocateRun>& run);
    void finishLocate(const std::shared_ptr<LocateRun>& run);
    void setLocateProgress(std::optional<LocateProgress> progress);
    // Puts `copies` (updated photos with the ids of existing ones) in place of those photos.
    void switchPhotos(const std::vector<PhotoRef>& copies);

    DesignerSession& session_;
    ImagePipeline& pipeline_;
    DisplayLoader& displays_;
    CommandBus& bus_;
    std::optional<LocateProgress> locateProgress_;
};

} // namespace quillory
