// Photos into frames: placing one photo, swapping two frames' photos, and photos dropped on
// a page.
#include "session/DesignerSession.h"

#include "session/LayoutArrangement.h"
#include "session/PlacedPhotos.h"
#include "session/SessionFutures.h"

#include <QSet>

namespace quillory {

using sessionfutures::ready;

namespace {

// The index is checked for below zero before the cast comparison with the page's size, so on a
// page of 3 frames only 0 to 2 pass.
bool hasFrame(const Spread& spread, FrameKey key)
{
    return key.index >= 0 && key.index < static_cast<int>(spread.page(key.rightPage).size());
}

} // namespace

// Fills one frame of the active spread. The future is ready at once, unless the photo is already
// on the spread; then it finishes with the user's answer.
QFuture<void> DesignerSession::placePhoto(FrameKey frame, const PhotoRef& photo)
{
    const bool rightPage = frame.rightPage;
    const int index = frame.index;
    closeLayoutPicker();
    // While a frame's own photo is being dragged, the drop is a swap of the two frames and `photo`
    // is not used.
    if (const std::optional<DragSource> source = dragSource_) {
        swapFramePhotos({source->rightPage, source->slotIndex}, {rightPage, index});
        return ready();
    }
    const SpreadRef spread = activeSpread();
    if (!hasAlbum() || !spread || spread->isCover() || !photo || !hasFrame(*spread, {rightPage, index}))
        return ready();

    QPointer<DesignerSession> self(this);
    const auto place = [self, spread, rightPage, index, photo] {
        // The answer may come after the album or the current spread changed.
        if (!self || self->activeSpread() != spread)
            return;
        SlotList page = spread->page(rightPage);
        // The frame is copied because the page list still points to the one the spread holds. The
        // copy keeps the other fields, while crop and scale start afresh for the new photo.
        auto filled = std::make_shared<Slot>(*page[static_cast<std::size_t>(index)]);
        filled->image = photo;
        filled->crop = {0, 0};
        filled->scale = 1.0;
        page[static_cast<std::size_t>(index)] = std::move(filled);
        self->updateFrames(rightPage, page);
        self->setPoolSelection({});
    };
    if (!isAlreadyPlaced(*photo, spreadPhotos(*spread))) {
        place();
        return ready();
    }
    ConfirmOptions options;
    options.title = QStringLiteral("Duplicate photo");
    options.confirmLabel = QStringLiteral("Add again");
    const QString message = QLatin1Char('"') + QString::fromStdString(photo->name)
                            + QStringLiteral("\" is already placed on this spread. Do you want to add it again?");
    // Declining places nothing but still empties the pool selection, as placing does.
    return noticeBoard_.askConfirm(message, options).then(this, [self, place](bool addAgain) {
        if (addAgain)
            place();
        else if (self)
            self->setPoolSelection({});
    });
}

// Exchanges the photos of two frames, on the same page or across pages, as one change of the
// active spread. An empty frame works too: its null image moves to the other frame.
void DesignerSession::swapFramePhotos(FrameKey a, FrameKey b)
{
    // The drag ends before the check for equal keys, so dropping a photo back on its own frame
    // also clears the drag and the selection.
    dragSource_.reset();
    poolSelection_.clear();
    Q_EMIT transientStateChanged();
    if (a == b)
        return;
    changeActiveSpread([&](const Spread& spread) -> std::optional<Spread> {
        if (spread.isCover() || !hasFrame(spread, a) || !hasFrame(spread, b))
            return std::nullopt;
        const SlotRef& first = frameAtKey(spread, a);
        const SlotRef& second = frameAtKey(spread, b);
        Spread swapped = spread;
        // Each frame keeps its rectangle, zoom, rotation and flips; only the photos change places.
        Slot firstChanged = *first;
        firstChanged.image = second->image;
        // A crop was set for the photo that leaves, so both frames start centred again.
        firstChanged.crop = {0, 0};
        Slot secondChanged = *second;
        secondChanged.image = first->image;
        secondChanged.crop = {0, 0};
        replaceFrameAtKey(swapped, a, std::move(firstChanged));
        replaceFrameAtKey(swapped, b, std::move(secondChanged));
        return swapped;
    });
}

// Dropped photos are laid out over the whole spread together with those already there; `rightPage`
// matters only when a frame's photo is dragged.
QFuture<void> DesignerSession::dropPhotosOnPage(bool rightPage, const QList<PhotoRef>& photos)
{
    if (dragSource_) {
        dropDraggedPhotoOnPage(rightPage);
        return ready();
    }
    const SpreadRef spread = activeSpread();
    if (!hasAlbum() || !spread || spread->isCover() || photos.isEmpty()) {
        setPoolSelection({});
        return ready();
    }
    const PlacedSplit split = splitAlreadyPlaced(photos, spreadPhotos(*spread));

    QPointer<DesignerSession> self(this);
    // `photos` and `spread` are captured by value, since this may run after the dialog, when the
    // caller's list is gone.
    const auto place = [self, spread, photos](const QList<PhotoRef>& toPlace) -> QFuture<void> {
        if (!self || !self->hasAlbum() || self->activeSpread() != spread)
            return ready();
        // Empty when every dropped photo is a duplicate and the user declined to add them again.
        if (toPlace.isEmpty()) {
            self->setPoolSelection({});
            return ready();
        }
        // Every dropped photo joins the pool, also those that stay off the spread.
        QSet<std::string> pooled;
        for (const PhotoRef& photo : self->photos())
            pooled.insert(photo->id);
        QList<PhotoRef> added;
        // Inserting each id as it is met keeps a photo that occurs twice in the drop from joining
        // the pool twice.
        for (const PhotoRef& photo : photos)
            if (!pooled.contains(photo->id)) {
                pooled.insert(photo->id);
                added.append(photo);
            }
        self->addPhotos(added);
        // The spread's own photos come first: 3 placed and 2 dropped make a list of 5, with the
        // dropped ones last.
        std::vector<PhotoRef> arranged = spreadPhotos(*spread);
        arranged.insert(arranged.end(), toPlace.begin(), toPlace.end());
        QFuture<void> layout = self->arrangeSpread(arranged);
        self->dragSource_.reset();
        self->setPoolSelection({});
        return layout;
    };
    if (split.duplicates.isEmpty())
        return place(photos);
    const QString firstLine = QStringLiteral("The following photo(s) are already placed on this spread:");
    // Confirming places the whole drop, declining only the photos not yet on the spread. The
    // continuation itself returns a future, so unwrap() makes the result finish with the layout
    // and not merely with the answer.
    return noticeBoard_.askConfirm(duplicatePhotosMessage(firstLine, split.duplicates), duplicatePhotosOptions())
        .then(this, [place, photos, fresh = split.fresh](bool addAnyway) { return place(addAnyway ? photos : fresh); })
        .unwrap();
}

} // namespace quillory
