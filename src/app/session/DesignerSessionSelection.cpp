// Placing the pool selection on the current spread or on the cover.
#include "session/DesignerSession.h"

#include "cover/CoverEdits.h"
#include "session/LayoutArrangement.h"
#include "session/PlacedPhotos.h"
#include "session/SessionFutures.h"

namespace quillory {

namespace {

// Lists the front photo before the back one and leaves out an empty side, so a cover gives zero to
// two photos for the duplicate check.
std::vector<PhotoRef> coverPhotos(const Spread& cover)
{
    std::vector<PhotoRef> photos;
    for (const PhotoRef& photo : {cover.cover.frontImage, cover.cover.backImage})
        if (photo)
            photos.push_back(photo);
    return photos;
}

// Places the photos on the cover: one goes to the back when the front has a photo, else to the
// front; two or more fill the front, then the back. Rotations and flips stay.
void placeOnCover(CoverFields& cover, const QList<PhotoRef>& photos)
{
    // Crop and scale start afresh, so the new photo does not inherit the pan and zoom of the one
    // it replaces. The back must also be switched to photo mode, since it has other modes.
    const auto toBack = [&cover](const PhotoRef& photo) {
        cover.backImage = photo;
        cover.backCrop = Point{};
        cover.backScale = 1.0;
        cover.setBackMode(BackMode::Photo);
        cover.setSpineMode(SpineMode::Front);
    };
    const auto toFront = [&cover](const PhotoRef& photo) {
        cover.frontImage = photo;
        cover.frontCrop = Point{};
        cover.frontScale = 1.0;
    };
    if (photos.size() == 1) {
        if (cover.frontImage)
            toBack(photos.front());
        else
            toFront(photos.front());
    } else {
        // An empty list would also reach this branch and fail here, so callers must pass at least
        // one photo. Of three photos A, B and C, A goes to the front, B to the back, and C is not
        // placed.
        toFront(photos.at(0));
        toBack(photos.at(1));
    }
}

} // namespace

QFuture<void> DesignerSession::arrangeWithSelection()
{
    const SpreadRef spread = activeSpread();
    if (!hasAlbum() || !spread || poolSelection_.isEmpty())
        return sessionfutures::ready();
    const bool onCover = spread->isCover();
    const std::vector<PhotoRef> placed = onCover ? coverPhotos(*spread) : spreadPhotos(*spread);
    // A copy, because the pool selection can change while the question is open.
    const QList<PhotoRef> selection = poolSelection_;
    const PlacedSplit split = splitAlreadyPlaced(selection, placed);

    QPointer<DesignerSession> self(this);
    // Runs at once when there are no duplicates, else after the answer. Spreads are compared by
    // pointer, so an edit that replaced the current spread also stops the placement.
    const auto place = [self, spread, onCover](const QList<PhotoRef>& photos) -> QFuture<void> {
        // The answer may come after the album or the current spread changed.
        if (!self || !self->hasAlbum() || self->activeSpread() != spread)
            return sessionfutures::ready();
        // Empty when every selected photo was already placed and the user declined to add them
        // again.
        if (photos.isEmpty()) {
            self->setPoolSelection({});
            return sessionfutures::ready();
        }
        if (onCover) {
            self->changeActiveSpread([&photos](const Spread& current) {
                return patchedCover(current, [&photos](CoverFields& cover) { placeOnCover(cover, photos); });
            });
            self->setPoolSelection({});
            return sessionfutures::ready();
        }
        // Photos already on the spread come first and the new ones follow: two placed and three
        // selected give a layout of five.
        std::vector<PhotoRef> arranged = spreadPhotos(*spread);
        arranged.insert(arranged.end(), photos.begin(), photos.end());
        QFuture<void> layout = self->layout().arrangeSpread(arranged);
        self->setPoolSelection({});
        return layout;
    };
    if (split.duplicates.isEmpty())
        return place(selection);

    const QString firstLine = onCover ? QStringLiteral("The following photo(s) are already placed on the cover:")
                                      : QStringLiteral("The following photo(s) are already placed on this spread:");
    // The continuation returns a future itself, so unwrap is needed to give one that finishes with
    // the layout. Declining still places the photos that are not duplicates.
    return noticeBoard_.askConfirm(duplicatePhotosMessage(firstLine, split.duplicates), duplicatePhotosOptions())
        .then(this, [place, selection, fresh = split.fresh](bool addAnyway) { return place(addAnyway ? selection : fresh); })
        .unwrap();
}

} // namespace quillory
