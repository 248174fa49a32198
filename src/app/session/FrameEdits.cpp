/*
 * Edits the frames, photos and page backgrounds of the active spread by handing the session
 * functions that turn the present spread into a changed one. Changes to the photo inside a frame
 * share editFrame, which works out the new frame before anything is touched. Placing or dropping
 * photos already on the spread asks first, so those methods return futures and check, once
 * answered, that the same spread is still active. Many of the edits close the layout picker before
 * they change the spread.
 */
#include "session/FrameEdits.h"

#include "document/AlbumSize.h"
#include "layout/FramePhotoOperations.h"
#include "layout/SpreadEdits.h"
#include "layout/SpreadFlip.h"
#include "session/DesignerSession.h"
#include "session/LayoutArrangement.h"
#include "session/PageOperations.h"
#include "session/PlacedPhotos.h"
#include "session/SessionFutures.h"

#include <QPointer>
#include <QSet>

namespace quillory {

using sessionfutures::ready;

namespace {

// Without settings the result is a default PageInches, so callers need no check of their own.
PageInches pageOf(const std::optional<AlbumSettings>& settings)
{
    return settings ? parseAlbumSize(settings->size) : PageInches{};
}

} // namespace

// Null stands for both no active spread and a cover, so one test keeps page edits off covers.
SpreadRef FrameEdits::ordinarySpread() const
{
    const SpreadRef spread = session_.activeSpread();
    return spread && !spread->isCover() ? spread : nullptr;
}

// ---- Pages and frames -------------------------------------------------------------------------

void FrameEdits::updateFrames(PageSide side, const SlotList& frames)
{
    const SpreadRef spread = ordinarySpread();
    if (!spread)
        return;
    // The other page is taken over from a copy of the present spread, because the overload below
    // replaces both pages together.
    Spread pages = *spread;
    pages.page(side) = frames;
    updateFrames(pages.left, pages.right);
}

void FrameEdits::updateFrames(const SlotList& left, const SlotList& right)
{
    if (!ordinarySpread())
        return;
    session_.layout().closeLayoutPicker();
    session_.changeActiveSpread([&](const Spread& spread) { return spreadWithPages(spread, left, right); });
}

void FrameEdits::selectAllFrames()
{
    const SpreadRef spread = ordinarySpread();
    if (!spread) {
        // Without ordinary pages there are no frames to select, so a picker that is still open is
        // closed instead.
        session_.layout().closeLayoutPicker();
        return;
    }
    session_.layout().openLayoutPicker(spreadPhotos(*spread));
}

void FrameEdits::flipSpread()
{
    // The function gives nothing for a cover, and the notice depends on what changeActiveSpread
    // reports, not on the call having been made.
    const bool flipped = session_.changeActiveSpread([](const Spread& spread) -> std::optional<Spread> {
        if (spread.isCover())
            return std::nullopt;
        return flippedSpread(spread);
    });
    if (flipped)
        session_.noticeBoard().notify(QStringLiteral("Spread flipped"));
}

// Returns the index of the new frame on the left page, or -1 when there is no ordinary spread.
// With three frames there, the new one is appended and 3 is returned.
int FrameEdits::addEmptyFrame()
{
    const SpreadRef spread = ordinarySpread();
    if (!spread)
        return -1;
    SlotList left = spread->left;
    left.push_back(std::make_shared<const Slot>(newEmptyFrame(left)));
    updateFrames(PageSide::Left, left);
    return static_cast<int>(left.size()) - 1;
}

void FrameEdits::removeFrames(const std::vector<FrameKey>& frames)
{
    if (!ordinarySpread() || frames.empty())
        return;
    session_.layout().closeLayoutPicker();
    session_.changeActiveSpread([&](const Spread& spread) { return spreadWithoutFrames(spread, frames); });
}

// ---- The photo inside a frame -------------------------------------------------------------------

void FrameEdits::editFrame(FrameKey key, const std::function<std::optional<Slot>(const Slot&)>& edit)
{
    const SpreadRef spread = ordinarySpread();
    if (!spread || !hasFrame(*spread, key))
        return;
    // The edit runs on the present frame before any change, so an edit that gives nothing leaves
    // both the picker and the spread as they were.
    const std::optional<Slot> changed = edit(*frameAtKey(*spread, key));
    if (!changed)
        return;
    session_.layout().closeLayoutPicker();
    session_.changeActiveSpread([&](const Spread& current) {
        // Hands over the frame already worked out and ignores the one passed in, so the edit is
        // run only once.
        return spreadWithFrameEdited(current, key, [&changed](const Slot&) -> std::optional<Slot> { return *changed; });
    });
}

void FrameEdits::zoomFramePhoto(FrameKey key, double delta)
{
    const PageInches page = pageOf(session_.settings());
    // The namespace is needed because the member of the same name hides the free function. An
    // empty result from it passes through editFrame as no change.
    editFrame(key, [&](const Slot& frame) { return quillory::zoomFramePhoto(frame, delta, page); });
}

void FrameEdits::rotateFramePhoto(FrameKey key, double degrees)
{
    const PageInches page = pageOf(session_.settings());
    // Wrapped in an optional to fit editFrame, which also accepts no result; a rotation always
    // gives a frame.
    editFrame(key, [&](const Slot& frame) { return std::optional<Slot>(quillory::rotateFramePhoto(frame, degrees, page)); });
}

void FrameEdits::flipFramePhoto(FrameKey key, bool horizontal)
{
    editFrame(key, [&](const Slot& frame) { return std::optional<Slot>(quillory::flipFramePhoto(frame, horizontal)); });
}

void FrameEdits::setFrameCrop(FrameKey key, Point crop)
{
    const PageInches page = pageOf(session_.settings());
    editFrame(key, [&](const Slot& frame) {
        // The requested crop is set on a copy and then clamped for the page size, so callers may
        // pass a point beyond the allowed range.
        Slot panned = frame;
        panned.crop = crop;
        return std::optional<Slot>(reclampFrameCrop(panned, page));
    });
}

// ---- Photos into frames and pages ---------------------------------------------------------------

QFuture<void> FrameEdits::placePhoto(FrameKey frame, const PhotoRef& photo)
{
    session_.layout().closeLayoutPicker();
    const SpreadRef spread = session_.activeSpread();
    if (!session_.hasAlbum() || !spread || spread->isCover() || !photo || !hasFrame(*spread, frame))
        return ready();

    QPointer<DesignerSession> self(&session_);
    // Shared by the direct path and the confirmed one. It captures by value, since it may run
    // after placePhoto has returned, and the pointer to the session becomes null if the session is
    // destroyed meanwhile.
    const auto place = [self, spread, frame, photo] {
        // The answer may come after the album or the current spread changed.
        if (!self || self->activeSpread() != spread)
            return;
        // Closed a second time, because the picker may have been opened while the question was
        // waiting.
        self->layout().closeLayoutPicker();
        self->changeActiveSpread([&](const Spread& current) { return spreadWithPhotoPlaced(current, frame, photo); });
        self->setPoolSelection({});
    };
    // Only photos on the active spread count as duplicates; the same photo on another spread
    // raises no question.
    if (!isAlreadyPlaced(*photo, spreadPhotos(*spread))) {
        place();
        return ready();
    }
    ConfirmOptions options;
    options.title = QStringLiteral("Duplicate photo");
    options.confirmLabel = QStringLiteral("Add again");
    const QString message = QLatin1Char('"') + QString::fromStdString(photo->name)
                            + QStringLiteral("\" is already placed on this spread. Do you want to add it again?");
    // Declining leaves the spread alone but still clears the pool selection, as a placement would.
    return session_.noticeBoard().askConfirm(message, options).then(&session_, [self, place](bool addAgain) {
        if (addAgain)
            place();
        else if (self)
            self->setPoolSelection({});
    });
}

void FrameEdits::swapFramePhotos(FrameKey a, FrameKey b)
{
    session_.setPoolSelection({});
    session_.changeActiveSpread([&](const Spread& spread) { return spreadWithPhotosSwapped(spread, a, b); });
}

QFuture<void> FrameEdits::dropPhotosOnPage(PageSide side, const QList<PhotoRef>& photos)
{
    // The side has no influence, because the photos are laid out over the whole spread by
    // arrangeSpread.
    Q_UNUSED(side);
    const SpreadRef spread = session_.activeSpread();
    if (!session_.hasAlbum() || !spread || spread->isCover() || photos.isEmpty()) {
        // A drop that cannot be carried out still clears the pool selection.
        session_.setPoolSelection({});
        return ready();
    }
    // The split keeps apart the photos already on the spread and the fresh ones, which are all
    // that is placed if the user declines the duplicates.
    const PlacedSplit split = splitAlreadyPlaced(photos, spreadPhotos(*spread));

    QPointer<DesignerSession> self(&session_);
    const auto place = [self, spread, photos](const QList<PhotoRef>& toPlace) -> QFuture<void> {
        if (!self || !self->hasAlbum() || self->activeSpread() != spread)
            return ready();
        // Reached when every dropped photo was already on the spread and the user declined; the
        // pool is then left as it is.
        if (toPlace.isEmpty()) {
            self->setPoolSelection({});
            return ready();
        }
        // Every dropped photo joins the pool, also those that stay off the spread.
        QSet<std::string> pooled;
        for (const PhotoRef& photo : self->photos())
            pooled.insert(photo->id);
        QList<PhotoRef> added;
        for (const PhotoRef& photo : photos)
            if (!pooled.contains(photo->id)) {
                // Recording the id at once keeps a photo that occurs twice in the drop from being
                // added twice. With photo 1 in the pool, a drop of 1, 2, 2 adds 2 once.
                pooled.insert(photo->id);
                added.append(photo);
            }
        self->addPhotos(added);
        // The layout covers the photos already on the spread followed by the new ones, so existing
        // frames are arranged again too.
        std::vector<PhotoRef> arranged = spreadPhotos(*spread);
        arranged.insert(arranged.end(), toPlace.begin(), toPlace.end());
        QFuture<void> layout = self->layout().arrangeSpread(arranged);
        self->setPoolSelection({});
        return layout;
    };
    if (split.duplicates.isEmpty())
        return place(photos);
    const QString firstLine = QStringLiteral("The following photo(s) are already placed on this spread:");
    // The answer leads to a second future for the layout, and unwrap joins the two so that the
    // caller waits for both.
    return session_.noticeBoard()
        .askConfirm(duplicatePhotosMessage(firstLine, split.duplicates), duplicatePhotosOptions())
        .then(&session_, [place, photos, fresh = split.fresh](bool addAnyway) { return place(addAnyway ? photos : fresh); })
        .unwrap();
}

void FrameEdits::dropFramePhotoOnPage(FrameKey from, PageSide side)
{
    session_.setPoolSelection({});
    session_.layout().closeLayoutPicker();
    // A copy with default values when the session has no settings, so the function below always
    // has settings to work with.
    const AlbumSettings settings = session_.settings().value_or(AlbumSettings{});
    session_.changeActiveSpread([&](const Spread& spread) { return spreadWithFramePhotoDropped(spread, from, side, settings); });
}

void FrameEdits::applyPageTemplate(PageSide side, const QString& templateId)
{
    session_.layout().closeLayoutPicker();
    const std::string id = templateId.toStdString();
    const AlbumSettings settings = session_.settings().value_or(AlbumSettings{});
    session_.changeActiveSpread([&](const Spread& spread) { return spreadWithPageTemplate(spread, side, id, settings); });
}

void FrameEdits::reflowPage(FrameKey frame)
{
    session_.layout().closeLayoutPicker();
    const AlbumSettings settings = session_.settings().value_or(AlbumSettings{});
    session_.changeActiveSpread([&](const Spread& spread) { return spreadWithPageReflowed(spread, frame, settings); });
}

// ---- Page backgrounds -------------------------------------------------------------------------------

void FrameEdits::setPageBackground(PageSide side, const QString& colour)
{
    const std::string value = colour.toStdString();
    session_.changeActiveSpread([&](const Spread& spread) { return spreadWithPageBackground(spread, side, value); });
}

void FrameEdits::previewPageBackground(PageSide side, const QString& colour)
{
    const std::string value = colour.toStdString();
    // Goes through the preview path, so a run of colours changes the spread live and becomes a
    // single undo step when endPreview is called. Ten colours tried on one spread are undone
    // together, back to the list held before the first.
    session_.previewActiveSpread([&](const Spread& spread) { return spreadWithPageBackground(spread, side, value); });
}

} // namespace quillory
